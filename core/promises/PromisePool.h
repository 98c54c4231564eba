#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Corvane::Core::detail {
/// The next promise id, from the one counter that serves every pool. Atomic: pools take it under their own locks,
/// which do not exclude each other.
std::int32_t NextPromiseId();

/// Registers how to empty one pool, so that a test reset reaches every result type in use.
void RegisterPromisePool(std::function<void()> clear);

/// Empties every pool and restarts the id counter at 0. Tests only: promises held elsewhere keep working and
/// go back to their (emptied) pool when released.
void ResetPromisePools();

/// The free promises of one kind, last returned first. Never destroyed, so that promises released during
/// static destruction still find it.
template <class P>
class PromisePool {
 public:
  static PromisePool& Instance() {
    static PromisePool* const pool = [] {
      auto* created = new PromisePool();
      RegisterPromisePool([created] { created->Clear(); });
      return created;
    }();
    return *pool;
  }

  /// The top free promise, or a new one (which takes the next id).
  P* Take() {
    std::lock_guard lock(locker);
    if (!items.empty()) {
      P* promise = items.back();
      items.pop_back();
      return promise;
    }
    constructed.fetch_add(1, std::memory_order_relaxed);
    return new P(NextPromiseId());
  }

  /// Pushes a promise that nobody references any more; it is given a fresh id under the lock. The caller has
  /// already reset it, outside the lock, so that the callbacks it held are destroyed there.
  void Return(P* promise) {
    std::lock_guard lock(locker);
    promise->AssignId(NextPromiseId());
    items.push_back(promise);
  }

  /// Adds a new promise to the pool (start-up filling).
  void AddNew() {
    std::lock_guard lock(locker);
    constructed.fetch_add(1, std::memory_order_relaxed);
    items.push_back(new P(NextPromiseId()));
  }

  std::size_t FreeCount() {
    std::lock_guard lock(locker);
    return items.size();
  }

  std::size_t ConstructedCount() const { return constructed.load(std::memory_order_relaxed); }

 private:
  PromisePool() { items.reserve(8); }

  void Clear() {
    std::vector<P*> dropped;
    {
      std::lock_guard lock(locker);
      dropped.swap(items);
      constructed.fetch_sub(dropped.size(), std::memory_order_relaxed);
    }
    for (P* promise : dropped) delete promise;
  }

  std::mutex locker;
  std::vector<P*> items;
  std::atomic<std::size_t> constructed{0};
};
}  // namespace Corvane::Core::detail
