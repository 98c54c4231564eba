#pragma once

#include "core/promises/IBasePromise.h"
#include "core/promises/PromiseThread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Corvane::Core::detail {
/// The next id from the one counter that serves every pool, for a thread other than the owner.
std::int32_t NextSharedPromiseId();
/// Reserves the owner thread's next block of ids.
void ReserveOwnerPromiseIds();
/// The owner thread's reserved ids, [ownerNextPromiseId, ownerEndPromiseId); touched by that thread only.
inline std::int32_t ownerNextPromiseId = 0;
inline std::int32_t ownerEndPromiseId = 0;

/// The next promise id. The owner thread takes its ids from a block it reserves at a time, so that it needs no
/// atomic operation per id; ids stay unique across threads, and a single thread sees them in order. Wraps around
/// after 2^32 promises, as a 32-bit counter does.
inline std::int32_t NextPromiseId(bool ownerThread) {
  if (!ownerThread) return NextSharedPromiseId();
  if (ownerNextPromiseId == ownerEndPromiseId) ReserveOwnerPromiseIds();
  const std::int32_t id = ownerNextPromiseId;
  ownerNextPromiseId = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
  return id;
}

/// Registers how to empty one pool, so that a test reset reaches every result type in use.
void RegisterPromisePool(std::function<void()> clear);

/// Empties every pool, forgets the owner thread and restarts the id counter at 0. Tests only, on the thread that
/// owned the pools: promises held elsewhere keep working and go back to their (emptied) pool when released.
void ResetPromisePools();

/// The free promises of one kind, last returned first. The owner thread keeps its own free list, used without a
/// lock; the other threads share a locked one, which the owner thread drains into its own when it runs dry. Never
/// destroyed, so that promises released during static destruction still find it.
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

  /// The top free promise, or a new one (which takes the next id), counting no reference yet.
  P* Take() {
    const bool owned = OnPromiseOwnerThread();
    P* promise = owned ? TakeOwned() : TakeShared();
    promise->StartCount(owned);
    return promise;
  }

  /// Pushes a promise that nobody references any more; it is given a fresh id. The caller has already reset it,
  /// outside the lock, so that the callbacks it held are destroyed there.
  void Return(P* promise) {
    if (IsPromiseOwnerThread()) {
      promise->AssignId(NextPromiseId(true));
      ownerItems.push_back(promise);
      return;
    }
    std::lock_guard lock(locker);
    promise->AssignId(NextPromiseId(false));
    sharedItems.push_back(promise);
    sharedCount.store(sharedItems.size(), std::memory_order_relaxed);
  }

  /// Adds a new promise to the pool (start-up filling, on the owner thread).
  void AddNew() {
    constructed.fetch_add(1, std::memory_order_relaxed);
    if (OnPromiseOwnerThread()) {
      ownerItems.push_back(new P(NextPromiseId(true)));
      return;
    }
    std::lock_guard lock(locker);
    sharedItems.push_back(new P(NextPromiseId(false)));
    sharedCount.store(sharedItems.size(), std::memory_order_relaxed);
  }

  /// Free promises of both lists. On the owner thread, or once the other threads are done with promises.
  std::size_t FreeCount() {
    if (IsPromiseOwnerThread()) ReleaseHandedOverSharesIfAny();
    std::lock_guard lock(locker);
    return ownerItems.size() + sharedItems.size();
  }

  std::size_t ConstructedCount() const { return constructed.load(std::memory_order_relaxed); }

 private:
  PromisePool() {
    ownerItems.reserve(8);
    sharedItems.reserve(8);
  }

  P* TakeOwned() {
    ReleaseHandedOverSharesIfAny();
    if (ownerItems.empty() && sharedCount.load(std::memory_order_relaxed) != 0) {
      std::lock_guard lock(locker);
      ownerItems.insert(ownerItems.end(), sharedItems.begin(), sharedItems.end());
      sharedItems.clear();
      sharedCount.store(0, std::memory_order_relaxed);
    }
    if (!ownerItems.empty()) {
      P* promise = ownerItems.back();
      ownerItems.pop_back();
      return promise;
    }
    constructed.fetch_add(1, std::memory_order_relaxed);
    return new P(NextPromiseId(true));
  }

  P* TakeShared() {
    {
      std::lock_guard lock(locker);
      if (!sharedItems.empty()) {
        P* promise = sharedItems.back();
        sharedItems.pop_back();
        sharedCount.store(sharedItems.size(), std::memory_order_relaxed);
        return promise;
      }
    }
    constructed.fetch_add(1, std::memory_order_relaxed);
    return new P(NextPromiseId(false));
  }

  void Clear() {
    std::vector<P*> dropped;
    {
      std::lock_guard lock(locker);
      dropped.swap(sharedItems);
      sharedCount.store(0, std::memory_order_relaxed);
    }
    dropped.insert(dropped.end(), ownerItems.begin(), ownerItems.end());
    ownerItems.clear();
    constructed.fetch_sub(dropped.size(), std::memory_order_relaxed);
    for (P* promise : dropped) delete promise;
  }

  /// The owner thread's free list; no lock.
  std::vector<P*> ownerItems;
  std::mutex locker;
  /// The other threads' free list, guarded by `locker`; `sharedCount` mirrors its size for a lock-free peek.
  std::vector<P*> sharedItems;
  std::atomic<std::size_t> sharedCount{0};
  std::atomic<std::size_t> constructed{0};
};
}  // namespace Corvane::Core::detail
