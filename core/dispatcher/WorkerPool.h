#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::Core {
/// A few background threads that run posted actions, taken in posting order. The shared pool starts its
/// threads on first use and is never torn down: like a platform thread pool, its threads end with the process.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threadCount);
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static WorkerPool& Shared();

  /// Queues `action` for the next free worker. An exception it throws is logged there.
  void Post(std::function<void()> action);

 private:
  void Work();

  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::function<void()>> pending;
  std::vector<std::thread> threads;
  bool stopping = false;
};
}  // namespace Corvane::Core
