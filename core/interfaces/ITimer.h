#pragma once

#include "core/events/HandlerList.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"

#include <functional>

namespace Corvane::Core {
/// Frame and time waits and a way back onto the main thread. Every wait starts at the timer's next pass over its
/// queue (never inside the call) and resolves on the main thread; none rejects. The wait calls and
/// `WaitForMainThread` may be made from any thread; `Cancel` only on the main thread.
class ITimer : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// Raised once per frame, before the queued actions run. Subscribing is safe from any thread.
  virtual HandlerList<>& OnUpdate() = 0;
  /// Resolves after `seconds` of scaled game time (the time scale slows or stops it).
  virtual Ref<IPromise<>> WaitFor(float seconds) = 0;
  /// Resolves after `seconds` of real time.
  virtual Ref<IPromise<>> WaitForUnscaled(float seconds) = 0;
  /// Resolves at the end of the frame in which the wait starts.
  virtual Ref<IPromise<>> WaitForNextFrame() = 0;
  /// Resolves once `condition` returns true, tested once per frame from the start.
  virtual Ref<IPromise<>> WaitUntil(std::function<bool()> condition) = 0;
  /// Calls `callback` each frame with the fraction 0..1 of `duration` seconds passed (0 first, exactly 1 last),
  /// then resolves.
  virtual Ref<IPromise<>> Evaluate(float duration, std::function<void(float)> callback) = 0;
  /// Stops the running wait that returned `promise`, leaving the promise pending for ever; true when such a
  /// wait was registered. A wait whose start has not come yet, or that has ended, is not found.
  virtual bool Cancel(const Ref<IPromise<>>& promise) = 0;
  /// Resolves on the main thread at the timer's next pass over its queue.
  virtual Ref<IPromise<>> WaitForMainThread() = 0;
};
}  // namespace Corvane::Core
