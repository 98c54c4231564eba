#pragma once

#include "core/pooling/ActiveItems.h"
#include "core/pooling/IPool.h"
#include "core/pooling/IPooled.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Corvane::Core::Pooling {
/// A pool of IPooled items made by a factory. Pools made with Create are registered, and DisposeAllPools
/// disposes them all (the application does so when it unloads).
class Pool final : public IPool {
 public:
  using Factory = std::function<std::unique_ptr<IPooled>()>;

  /// An empty pool, not registered.
  explicit Pool(Factory createInstanceHandler);
  /// Destroys every item; items still taken learn that they have no pool any more.
  ~Pool() override;

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  /// A new pool, appended to the registry.
  static std::shared_ptr<Pool> Create(Factory createInstanceHandler);
  /// Disposes every registered pool in registration order, then empties the registry. When a Dispose throws,
  /// the error passes on and the registry is left as it is.
  static void DisposeAllPools();
  static std::int32_t PoolsCount();
  /// The registered pool at `i`; std::out_of_range outside the registry.
  static std::shared_ptr<Pool> GetPool(std::int32_t i);

  /// A free item, the last returned first; a new one when none is free. The item is marked taken.
  IPooled* Take();
  using IPool::Take;

  /// Pushes the item onto the free stack, then removes it from the taken items.
  void Return(IPooled* pooledObject) override;
  /// Adds `capacity` new free items and makes room for as many more taken ones.
  void WarmUp(std::int32_t capacity) override;
  void ReturnAll() override;

  /// Disposes and destroys every free item. Taken items are neither disposed nor forgotten.
  void Dispose();

  /// Calls `handler` for each taken item in the order taken.
  void ForEachActiveItem(const std::function<void(IPooled*)>& handler);
  /// The taken items, in the order taken, each as a `T&`.
  template <class T>
  ActiveItems<T> GetActiveItems() const {
    return ActiveItems<T>(activeItems);
  }

  /// Makes one item with the factory and lets it return itself to the free stack.
  void AddInstanceToPool();

  /// Free items now (diagnostics and tests).
  std::size_t FreeCount() const { return poolStack.size(); }

 private:
  PoolItem TakeItem() override;

  Factory createInstanceHandler;
  std::vector<IPooled*> poolStack;
  std::vector<IPooled*> activeItems;
  std::vector<std::unique_ptr<IPooled>> owned;
};
}  // namespace Corvane::Core::Pooling
