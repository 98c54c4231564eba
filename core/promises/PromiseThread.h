#pragma once

#include <atomic>

namespace Corvane::Core::detail {
/// One byte per thread whose address names the thread: cheaper to read than a thread id, and never reused while
/// the thread lives.
inline constinit thread_local char threadTag = 0;

/// This thread's tag.
inline const void* ThisThreadTag() noexcept { return &threadTag; }

/// The thread that owns the promise pools: its promises count their references and reuse pool entries without
/// atomic operations or locks. Bound by `Promise<>::Init`, or else by the first promise taken; forgotten by a test
/// reset.
inline std::atomic<const void*> promiseOwnerThread{nullptr};

/// True on the pools' owner thread. With no owner bound yet, the calling thread becomes it.
inline bool OnPromiseOwnerThread() noexcept {
  const void* owner = promiseOwnerThread.load(std::memory_order_relaxed);
  if (owner == ThisThreadTag()) return true;
  if (owner != nullptr) return false;
  promiseOwnerThread.compare_exchange_strong(owner, ThisThreadTag(), std::memory_order_relaxed);
  return promiseOwnerThread.load(std::memory_order_relaxed) == ThisThreadTag();
}

/// True on the pools' owner thread; binds nothing.
inline bool IsPromiseOwnerThread() noexcept {
  return promiseOwnerThread.load(std::memory_order_relaxed) == ThisThreadTag();
}
}  // namespace Corvane::Core::detail
