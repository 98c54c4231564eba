/*
 * Runs posted actions on a fixed set of threads that share one locked queue and sleep on a
 * condition variable while it is empty.
 */
#include "core/dispatcher/WorkerPool.h"

#include "engine/diagnostics/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Corvane::Core {
WorkerPool::WorkerPool(unsigned threadCount) {
  threadCount = std::max(1u, threadCount);
  threads.reserve(threadCount);
  for (unsigned i = 0; i < threadCount; ++i) threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    // Without the lock, a worker that had just found `stopping` false could miss the wake-up and
    // block the join.
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

WorkerPool& WorkerPool::Shared() {
  // 16 hardware threads give 4 workers; 2, or an unknown count reported as 0, give 2.
  static WorkerPool* const pool = new WorkerPool(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u));
  return *pool;
}

void WorkerPool::Post(std::function<void()> action) {
  {
    std::lock_guard guard(lock);
    pending.push_back(std::move(action));
  }
  wake.notify_one();
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock guard(lock);
      wake.wait(guard, [this] { return stopping || !pending.empty(); });
      // An empty queue after the wait means stopping, so actions already queued still run before
      // the worker exits.
      if (pending.empty()) return;
      action = std::move(pending.front());
      pending.pop_front();
    }
    try {
      if (action) action();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
}
}  // namespace Corvane::Core
