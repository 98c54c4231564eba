/*
 * Keeps reusable items on two raw-pointer lists, free and taken, while a third list owns them.
 * Taking moves an item from the free stack to the taken list, and the item's own ReturnToPool is
 * expected to lead back through Return. Pools from Create also sit in a process-wide registry,
 * which shares their ownership until DisposeAllPools empties it.
 */
#include "core/pooling/Pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Corvane::Core::Pooling {
namespace {
std::vector<std::shared_ptr<Pool>>& Registry() {
  static std::vector<std::shared_ptr<Pool>> pools;
  return pools;
}

void RemoveFirst(std::vector<IPooled*>& list, IPooled* item) {
  auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}
}  // namespace

Pool::Pool(Factory factory) : createInstanceHandler(std::move(factory)) {}

Pool::~Pool() {
  for (auto& item : owned) item->Init(nullptr);
}

std::shared_ptr<Pool> Pool::Create(Factory factory) {
  auto pool = std::make_shared<Pool>(std::move(factory));
  Registry().push_back(pool);
  return pool;
}

void Pool::DisposeAllPools() {
  auto& pools = Registry();
  for (const auto& pool : pools) pool->Dispose();
  pools.clear();
}

std::int32_t Pool::PoolsCount() { return static_cast<std::int32_t>(Registry().size()); }

std::shared_ptr<Pool> Pool::GetPool(std::int32_t i) {
  auto& pools = Registry();
  if (i < 0 || static_cast<std::size_t>(i) >= pools.size())
    throw std::out_of_range("No registered pool at index " + std::to_string(i));
  return pools[static_cast<std::size_t>(i)];
}

IPooled* Pool::Take() {
  if (poolStack.empty()) AddInstanceToPool();
  IPooled* item = poolStack.back();
  poolStack.pop_back();
  item->TakeFromPool();
  activeItems.push_back(item);
  return item;
}

PoolItem Pool::TakeItem() { return PoolItem{Take(), nullptr}; }

void Pool::Return(IPooled* pooledObject) {
  poolStack.push_back(pooledObject);
  RemoveFirst(activeItems, pooledObject);
}

void Pool::WarmUp(std::int32_t capacity) {
  for (std::int32_t i = 0; i < capacity; ++i) AddInstanceToPool();
  // With 2 items taken and a capacity of 10, this makes room for 12; a negative capacity must not
  // reach the unsigned cast.
  if (capacity > 0) activeItems.reserve(activeItems.size() + static_cast<std::size_t>(capacity));
}

void Pool::ReturnAll() {
  // Backwards, so that each item may take itself out of the list as it returns.
  for (std::size_t i = activeItems.size(); i-- > 0;) {
    // Returning one item may make others return too: if the last of three brings back all three,
    // indexes 1 and 0 are skipped.
    if (i < activeItems.size()) activeItems[i]->ReturnToPool();
  }
}

void Pool::Dispose() {
  for (IPooled* item : poolStack) item->Dispose();
  std::vector<IPooled*> disposed;
  // Empties the free stack before the items it points to are destroyed; with 5 owned and 2 taken,
  // 3 go and 2 stay owned.
  disposed.swap(poolStack);
  std::erase_if(owned, [&](const std::unique_ptr<IPooled>& item) {
    return std::find(disposed.begin(), disposed.end(), item.get()) != disposed.end();
  });
}

void Pool::ForEachActiveItem(const std::function<void(IPooled*)>& handler) {
  // Indexing against a fresh size lets the handler take items, which may reallocate the vector and
  // would invalidate iterators.
  for (std::size_t i = 0; i < activeItems.size(); ++i) handler(activeItems[i]);
}

void Pool::AddInstanceToPool() {
  std::unique_ptr<IPooled> created = createInstanceHandler ? createInstanceHandler() : nullptr;
  if (!created) throw std::runtime_error("A pool's factory made no item");
  IPooled* item = created.get();
  owned.push_back(std::move(created));
  // Must precede ReturnToPool, which in BasePooled reaches the pool through the pointer set here.
  item->Init(this);
  item->ReturnToPool();
  // An item that does not hand itself back still lands among the free ones.
  if (poolStack.empty() || poolStack.back() != item) poolStack.push_back(item);
}
}  // namespace Corvane::Core::Pooling
