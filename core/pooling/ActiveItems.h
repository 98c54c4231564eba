#pragma once

#include "core/pooling/IPooled.h"

#include <cstddef>
#include <iterator>
#include <typeinfo>
#include <vector>

namespace Corvane::Core::Pooling {
/// A lazy view of a pool's taken items, each as a `T&` (std::bad_cast for an item that is not a `T`). The list's
/// length is read afresh at every step, so items taken or returned during the walk are seen as the list changes.
template <class T>
class ActiveItems {
 public:
  explicit ActiveItems(const std::vector<IPooled*>& items) : items(&items) {}

  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const std::vector<IPooled*>* list, std::size_t position) : list(list), index(position) {}

    T& operator*() const { return dynamic_cast<T&>(*(*list)[index]); }
    Iterator& operator++() {
      ++index;
      return *this;
    }
    void operator++(int) { ++index; }
    bool operator==(std::default_sentinel_t) const { return list == nullptr || index >= list->size(); }

   private:
    const std::vector<IPooled*>* list = nullptr;
    std::size_t index = 0;
  };

  Iterator begin() const { return Iterator(items, 0); }
  std::default_sentinel_t end() const { return {}; }

 private:
  const std::vector<IPooled*>* items;
};
}  // namespace Corvane::Core::Pooling
