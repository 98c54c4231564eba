#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ITimer.h"
#include "core/modules/BehaviourModule.h"
#include "core/promises/Promise.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace Corvane::Core {
/// The default timer: each wait is a routine on this component, registered under its promise's id while it runs
/// and dropped from the registry when it resolves. Once per frame the component raises `OnUpdate`, then runs
/// every queued action under the queue's lock, including those queued meanwhile by the actions themselves. An
/// error in a handler or an action ends that pass; the actions behind it run in the next frame.
class CoroutineTimer : public BehaviourModule, public ITimer {
  ENGINE_TYPE(CoroutineTimer)

 public:
  static constexpr bool defaultModule = true;
  static constexpr bool disallowCustomModuleBehaviours = true;

  CoroutineTimer();

  HandlerList<>& OnUpdate() override { return onUpdate.Subscribers(); }
  Ref<IPromise<>> WaitFor(float seconds) override;
  Ref<IPromise<>> WaitForUnscaled(float seconds) override;
  Ref<IPromise<>> WaitForNextFrame() override;
  Ref<IPromise<>> WaitUntil(std::function<bool()> condition) override;
  Ref<IPromise<>> Evaluate(float duration, std::function<void(float)> callback) override;
  bool Cancel(const Ref<IPromise<>>& promise) override;
  Ref<IPromise<>> WaitForMainThread() override;

  /// Queues `action` for the next pass over the queue; any thread.
  void EnqueueForMainThread(std::function<void()> action);

  /// Waits running now (registered under their promises' ids).
  std::size_t ActiveWaitCount() const { return activeCoroutines.size(); }

  void Update() override;

 private:
  using RoutineFactory = std::function<engine::Routine()>;

  /// Queues the start of a wait's routine; the start registers it unless it has already ended.
  Ref<IPromise<>> StartNew(RoutineFactory routine, const Ref<Promise<>>& promise);
  /// Drops the finished wait from the registry, then resolves its promise.
  void Finish(const Ref<Promise<>>& promise);

  engine::Routine WaitForRoutine(float seconds, Ref<Promise<>> promise);
  engine::Routine WaitForUnscaledRoutine(float seconds, Ref<Promise<>> promise);
  engine::Routine WaitForNextFrameRoutine(Ref<Promise<>> promise);
  engine::Routine WaitUntilRoutine(std::function<bool()> condition, Ref<Promise<>> promise);
  engine::Routine EvaluateRoutine(float duration, std::function<void(float)> callback, Ref<Promise<>> promise);

  std::unordered_map<std::int32_t, engine::RoutineHandle> activeCoroutines;
  std::deque<std::function<void()>> actionQueue;
  // Re-entrant: an action that queues another on the main thread must not deadlock, and its action runs in
  // the same pass.
  std::recursive_mutex actionQueueLock;
  EventSource<> onUpdate;
};
}  // namespace Corvane::Core
