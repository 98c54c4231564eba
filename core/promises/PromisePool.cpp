/*
 * Hands out promise ids from one atomic counter, singly or in blocks, and keeps the clear
 * functions through which a reset empties each registered pool.
 */
#include "core/promises/PromisePool.h"

#include <utility>

namespace Corvane::Core::detail {
namespace {
std::atomic<std::int32_t> autoId{0};

constexpr std::int32_t kOwnerIdBlock = 256;

struct PoolRegistry {
  std::mutex lock;
  std::vector<std::function<void()>> clears;
};

PoolRegistry& Registry() {
  static PoolRegistry* const registry = new PoolRegistry();
  return *registry;
}
}  // namespace

std::int32_t NextSharedPromiseId() { return autoId.fetch_add(1, std::memory_order_relaxed); }

void ReserveOwnerPromiseIds() {
  ownerNextPromiseId = autoId.fetch_add(kOwnerIdBlock, std::memory_order_relaxed);
  // With the counter at 512 the block is [512, 768); the unsigned sum keeps wrap-around defined.
  ownerEndPromiseId = static_cast<std::int32_t>(static_cast<std::uint32_t>(ownerNextPromiseId) + kOwnerIdBlock);
}

void RegisterPromisePool(std::function<void()> clear) {
  PoolRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  registry.clears.push_back(std::move(clear));
}

void ResetPromisePools() {
  if (IsPromiseOwnerThread()) ReleaseHandedOverSharesIfAny();
  std::vector<std::function<void()>> clears;
  {
    PoolRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    // Copied so that a clear may register a pool without deadlocking on this lock.
    clears = registry.clears;
  }
  for (const auto& clear : clears) clear();
  autoId.store(0, std::memory_order_relaxed);
  // Equal bounds mean an empty block, so the next owner id reserves a new one.
  ownerNextPromiseId = 0;
  ownerEndPromiseId = 0;
  promiseOwnerThread.store(nullptr, std::memory_order_relaxed);
}
}  // namespace Corvane::Core::detail
