#pragma once

#include "core/events/HandlerList.h"
#include "core/pooling/IPool.h"
#include "core/pooling/IPooled.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane::Core::Pooling {
/// A typed pool of IPooled items that tells subscribers of every item returned to it, the items returned when
/// they are made included.
template <class T>
requires std::is_base_of_v<IPooled, T>
class SimplePool final : public IPool {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  explicit SimplePool(Factory factory) : instanceHadnler(std::move(factory)) {}

  ~SimplePool() override {
    for (auto& item : owned) item->Init(nullptr);
  }

  SimplePool(const SimplePool&) = delete;
  SimplePool& operator=(const SimplePool&) = delete;

  /// A free item, the last returned first; a new one when none is free. The item is marked taken.
  T* Take() {
    if (instances.empty()) AddInstanceToPool();
    T* item = instances.back();
    instances.pop_back();
    item->TakeFromPool();
    activeObjects.push_back(item);
    return item;
  }
  using IPool::Take;

  /// For an item of this pool's type: pushes it, removes it from the taken items, then raises
  /// OnItemReturnedToPool. Any other item is ignored.
  void Return(IPooled* pooledObject) override {
    T* item = dynamic_cast<T*>(pooledObject);
    if (item == nullptr) return;
    instances.push_back(item);
    auto found = std::find(activeObjects.begin(), activeObjects.end(), pooledObject);
    if (found != activeObjects.end()) activeObjects.erase(found);
    onItemReturnedToPool.Raise(item);
  }

  void WarmUp(std::int32_t capacity) override {
    for (std::int32_t i = 0; i < capacity; ++i) AddInstanceToPool();
  }

  void ReturnAll() override {
    for (std::size_t i = activeObjects.size(); i-- > 0;) {
      if (i < activeObjects.size()) activeObjects[i]->ReturnToPool();
    }
  }

  /// Raised with every item returned; subscribing is safe from any thread.
  HandlerList<T*>& OnItemReturnedToPool() { return onItemReturnedToPool.Subscribers(); }

  /// Makes one item with the factory and lets it return itself to the free stack.
  void AddInstanceToPool() {
    std::unique_ptr<T> created = instanceHadnler ? instanceHadnler() : nullptr;
    if (!created) throw std::runtime_error("A pool's factory made no item");
    T* item = created.get();
    owned.push_back(std::move(created));
    item->Init(this);
    item->ReturnToPool();
    if (instances.empty() || instances.back() != item) instances.push_back(item);
  }

  std::size_t FreeCount() const { return instances.size(); }
  std::size_t ActiveCount() const { return activeObjects.size(); }

 private:
  PoolItem TakeItem() override { return PoolItem{Take(), nullptr}; }

  EventSource<T*> onItemReturnedToPool;
  std::vector<T*> instances;
  Factory instanceHadnler;
  std::vector<IPooled*> activeObjects;
  std::vector<std::unique_ptr<T>> owned;
};
}  // namespace Corvane::Core::Pooling
