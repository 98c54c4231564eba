#pragma once

#include "core/pooling/IPooled.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace Corvane::Core::Pooling {
/// What a pool hands out, before the typed take converts it: a pooled item, an engine object, or both.
struct PoolItem {
  IPooled* pooled = nullptr;
  engine::Object* object = nullptr;
};

/// A pool of reusable items. The pool owns its items: users take, use and return them, never destroy them.
/// Free items are handed out last returned first. Main thread only.
class IPool {
 public:
  virtual ~IPool() = default;

  /// A free item (a new one when none is free) as a `T`, or null when it is not a `T`; the item stays taken
  /// either way.
  template <class T>
  T* Take() {
    const PoolItem item = TakeItem();
    if (item.pooled != nullptr) {
      if (T* typed = dynamic_cast<T*>(item.pooled)) return typed;
    }
    if (item.object != nullptr) return dynamic_cast<T*>(item.object);
    return nullptr;
  }

  /// Gives an item back, once per take; a return is not checked against the taken items.
  virtual void Return(IPooled* pooledObject) = 0;
  /// Creates `capacity` free items ahead of need.
  virtual void WarmUp(std::int32_t capacity) = 0;
  /// Returns every taken item, the last taken first.
  virtual void ReturnAll() = 0;

 protected:
  /// Takes a free item, marked taken, as the pool knows it.
  virtual PoolItem TakeItem() = 0;
};
}  // namespace Corvane::Core::Pooling
