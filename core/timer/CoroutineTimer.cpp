/*
 * Turns waits into promises through a queue that Update drains. A wait method creates its promise
 * and hands a routine factory to StartNew, which queues the start; the next pass runs the factory,
 * starts the coroutine and registers it if it is still running. When its condition is met, the
 * routine calls Finish, which resolves the promise. WaitForMainThread needs no routine and
 * resolves straight from the queue.
 */
#include "core/timer/CoroutineTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <cmath>
#include <utility>

namespace Corvane::Core {
CoroutineTimer::CoroutineTimer() { activeCoroutines.reserve(64); }

Ref<IPromise<>> CoroutineTimer::WaitFor(float seconds) {
  Ref<Promise<>> promise = Promise<>::Create();
  // The lambda is a plain factory, not a coroutine. The routine takes its arguments by value, so
  // they live in the coroutine's own frame after the factory is destroyed.
  return StartNew([this, seconds, promise] { return WaitForRoutine(seconds, promise); }, promise);
}

Ref<IPromise<>> CoroutineTimer::WaitForUnscaled(float seconds) {
  Ref<Promise<>> promise = Promise<>::Create();
  return StartNew([this, seconds, promise] { return WaitForUnscaledRoutine(seconds, promise); }, promise);
}

Ref<IPromise<>> CoroutineTimer::WaitForNextFrame() {
  Ref<Promise<>> promise = Promise<>::Create();
  return StartNew([this, promise] { return WaitForNextFrameRoutine(promise); }, promise);
}

Ref<IPromise<>> CoroutineTimer::WaitUntil(std::function<bool()> condition) {
  Ref<Promise<>> promise = Promise<>::Create();
  return StartNew([this, condition = std::move(condition), promise] { return WaitUntilRoutine(condition, promise); },
                  promise);
}

Ref<IPromise<>> CoroutineTimer::Evaluate(float duration, std::function<void(float)> callback) {
  Ref<Promise<>> promise = Promise<>::Create();
  return StartNew([this, duration, callback = std::move(callback),
                   promise] { return EvaluateRoutine(duration, callback, promise); },
                  promise);
}

bool CoroutineTimer::Cancel(const Ref<IPromise<>>& promise) {
  if (!promise) return false;
  const auto found = activeCoroutines.find(promise->Id());
  // A wait whose start is still queued is not registered yet, so cancelling it gives false and it
  // will start as usual.
  if (found == activeCoroutines.end()) return false;
  const engine::RoutineHandle handle = found->second;
  // The stop goes through the queue so that it runs in Update; the handle is captured by value
  // because the registry entry is erased right after. The promise itself is neither resolved nor
  // rejected here.
  EnqueueForMainThread([this, handle] { StopCoroutine(handle); });
  activeCoroutines.erase(found);
  return true;
}

Ref<IPromise<>> CoroutineTimer::WaitForMainThread() {
  Ref<Promise<>> promise = Promise<>::Create();
  EnqueueForMainThread([promise] { promise->Resolve(); });
  return promise;
}

void CoroutineTimer::EnqueueForMainThread(std::function<void()> action) {
  std::lock_guard lock(actionQueueLock);
  actionQueue.push_back(std::move(action));
}

void CoroutineTimer::Update() {
  // Raised before the queue is drained, so actions queued by these handlers run in the same frame.
  onUpdate.Raise();
  std::lock_guard lock(actionQueueLock);
  while (!actionQueue.empty()) {
    // Taken off the queue before it is called, so an action that throws is already gone and the
    // next pass starts with the one behind it.
    std::function<void()> action = std::move(actionQueue.front());
    actionQueue.pop_front();
    // Calling an empty std::function would throw, so empty actions are dropped.
    if (action) action();
  }
}

Ref<IPromise<>> CoroutineTimer::StartNew(RoutineFactory routine, const Ref<Promise<>>& promise) {
  EnqueueForMainThread([this, routine = std::move(routine), promise] {
    const engine::RoutineHandle handle = StartCoroutine(routine());
    // A wait may already have ended inside its start step (a condition that holds at once).
    if (handle && engine::Engine::Current().Routines().IsRunning(handle.id)) activeCoroutines[promise->Id()] = handle;
  });
  return promise;
}

void CoroutineTimer::Finish(const Ref<Promise<>>& promise) {
  // Erased first, so a handler of the promise that calls Cancel on it gets false. For a wait that
  // ended inside its start step there is no entry and the erase does nothing.
  activeCoroutines.erase(promise->Id());
  promise->Resolve();
}

engine::Routine CoroutineTimer::WaitForRoutine(float seconds, Ref<Promise<>> promise) {
  co_await engine::WaitForSeconds{seconds};
  Finish(promise);
}

engine::Routine CoroutineTimer::WaitForUnscaledRoutine(float seconds, Ref<Promise<>> promise) {
  co_await engine::WaitForSecondsRealtime{seconds};
  Finish(promise);
}

engine::Routine CoroutineTimer::WaitForNextFrameRoutine(Ref<Promise<>> promise) {
  co_await engine::WaitForEndOfFrame{};
  Finish(promise);
}

engine::Routine CoroutineTimer::WaitUntilRoutine(std::function<bool()> condition, Ref<Promise<>> promise) {
  while (!condition()) co_await engine::NextFrame{};
  Finish(promise);
}

engine::Routine CoroutineTimer::EvaluateRoutine(float duration, std::function<void(float)> callback,
                                                Ref<Promise<>> promise) {
  float t = 0.0f;
  // The callback gets 0 at once and 1 at the end, whatever the frame times. With duration 1 and
  // frames of 0.4 s it receives 0, 0.4, 0.8 and 1; with frames of 0.25 s, t reaches exactly 1
  // inside the loop and 1 is delivered twice.
  callback(0.0f);
  t += engine::Time::DeltaTime() / duration;
  co_await engine::NextFrame{};
  // A zero duration makes t infinite, or NaN when no time passed; either ends the evaluation.
  while (t <= 1.0f) {
    callback(t);
    t += engine::Time::DeltaTime() / duration;
    co_await engine::NextFrame{};
  }
  callback(1.0f);
  Finish(promise);
}
}  // namespace Corvane::Core
