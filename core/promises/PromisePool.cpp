#include "core/promises/PromisePool.h"

#include <utility>

namespace Corvane::Core::detail {
namespace {
std::atomic<std::int32_t> autoId{0};

struct PoolRegistry {
  std::mutex lock;
  std::vector<std::function<void()>> clears;
};

PoolRegistry& Registry() {
  static PoolRegistry* const registry = new PoolRegistry();
  return *registry;
}
}  // namespace

std::int32_t NextPromiseId() {
  // Wraps around after 2^32 promises, as a 32-bit counter does.
  return autoId.fetch_add(1, std::memory_order_relaxed);
}

void RegisterPromisePool(std::function<void()> clear) {
  PoolRegistry& registry = Registry();
  std::lock_guard lock(registry.lock);
  registry.clears.push_back(std::move(clear));
}

void ResetPromisePools() {
  std::vector<std::function<void()>> clears;
  {
    PoolRegistry& registry = Registry();
    std::lock_guard lock(registry.lock);
    clears = registry.clears;
  }
  for (const auto& clear : clears) clear();
  autoId.store(0, std::memory_order_relaxed);
}
}  // namespace Corvane::Core::detail
