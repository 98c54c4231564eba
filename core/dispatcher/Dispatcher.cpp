/*
 * Hands actions from any thread to the thread that runs the frame update. Posting appends to a
 * locked backlog and raises a flag; processing swaps the backlog out under the same lock and runs
 * it unlocked. This state is process-wide rather than held by the component, so actions can be
 * queued before a component exists and wait until something processes them.
 */
#include "core/dispatcher/Dispatcher.h"

#include "core/dispatcher/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/diagnostics/Log.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::Core {
namespace {
using Action = std::function<void()>;

struct Queue {
  std::mutex lock;
  std::atomic<bool> queued{false};
  // Guarded by `lock`. `actions` is touched only by the processing thread, outside the lock.
  std::vector<Action> backlog;
  std::vector<Action> actions;
  std::atomic<std::thread::id> mainThread{};
  std::atomic<Dispatcher*> instance{nullptr};

  Queue() {
    backlog.reserve(8);
    actions.reserve(8);
  }
};

// Never destroyed: worker threads may still post while the process exits.
Queue& Shared() {
  static Queue* const queue = new Queue();
  return *queue;
}

void Forget(Dispatcher* dispatcher) {
  Dispatcher* expected = dispatcher;
  // Clears the pointer only if it still names this component. Both `OnDestroy` and the destructor
  // come here, and a late call must not erase a successor that `Initialize` has stored.
  Shared().instance.compare_exchange_strong(expected, nullptr);
}
}  // namespace

Dispatcher::~Dispatcher() { Forget(this); }

bool Dispatcher::IsOnMainThread() {
  Queue& queue = Shared();
  if (queue.instance.load(std::memory_order_acquire) == nullptr) return false;
  return queue.mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void Dispatcher::RunOnMainThread(std::function<void()> action) {
  Queue& queue = Shared();
  std::lock_guard guard(queue.lock);
  queue.backlog.push_back(std::move(action));
  // Set under the lock, together with the push. A post therefore either lands before the swap in
  // `Process` and joins that batch, or comes after it and raises the flag again.
  queue.queued.store(true, std::memory_order_release);
}

void Dispatcher::RunAsync(std::function<void()> action) { WorkerPool::Shared().Post(std::move(action)); }

void Dispatcher::Initialize() {
  Queue& queue = Shared();
  Dispatcher* current = queue.instance.load(std::memory_order_acquire);
  // A component already marked for destruction counts as gone and is replaced.
  if (current != nullptr && !current->IsDestroyRequested()) return;
  engine::GameObject* object = engine::GameObject::Create("Dispatcher");
  auto* dispatcher = object->AddComponent<Dispatcher>();
  queue.instance.store(dispatcher, std::memory_order_release);
  engine::Object::DontDestroyOnLoad(object);
}

void Dispatcher::Process() {
  Queue& queue = Shared();
  // The first caller is recorded as the main thread and stays so until a reset.
  if (queue.mainThread.load(std::memory_order_relaxed) == std::thread::id{})
    queue.mainThread.store(std::this_thread::get_id(), std::memory_order_release);

  if (!queue.queued.load(std::memory_order_acquire)) return;
  {
    std::lock_guard guard(queue.lock);
    // The batch emptied last time becomes the new backlog, so its capacity is reused. Actions
    // posted while the batch runs go there and wait for the next call.
    queue.backlog.swap(queue.actions);
    queue.queued.store(false, std::memory_order_relaxed);
  }

  // The batch is emptied however the walk ends, so that nothing in it runs again at a later processing.
  struct ClearBatch {
    std::vector<Action>& batch;
    ~ClearBatch() { batch.clear(); }
  } clear{queue.actions};

  for (Action& action : queue.actions) {
    try {
      if (action) action();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
}

void Dispatcher::ResetForTests() {
  Queue& queue = Shared();
  // Declared outside the locked block so that the dropped actions die after the unlock: a captured
  // object's destructor may post again, and the mutex is not recursive.
  std::vector<Action> dropped;
  std::vector<Action> droppedBatch;
  {
    std::lock_guard guard(queue.lock);
    dropped.swap(queue.backlog);
    droppedBatch.swap(queue.actions);
    queue.backlog.reserve(8);
    queue.actions.reserve(8);
    queue.queued.store(false);
  }
  queue.mainThread.store(std::thread::id{});
  queue.instance.store(nullptr);
}

void Dispatcher::Update() { Process(); }

void Dispatcher::OnDestroy() { Forget(this); }
}  // namespace Corvane::Core
