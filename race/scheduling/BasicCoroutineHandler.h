#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

/// Runs scheduled callbacks for code without a scene component of its own: after a delay, at the end of the frame,
/// after the next physics step, once a keep-waiting test stops holding, or every frame for a given time. Each wait is a
/// routine on this component, so pending waits end with its object; there is no list of them and no cancelling.
/// The game's scene holds one; a second one removes its own object.
class BasicCoroutineHandler : public engine::Behaviour {
  ENGINE_TYPE(BasicCoroutineHandler)

  /// Takes the elapsed seconds; returns true to keep running.
  using CustomUpdateDelegate = std::function<bool(float)>;
  /// Returns true to keep waiting.
  using CustomWaitDelegate = std::function<bool()>;

  /// The handler in use, or null.
  static BasicCoroutineHandler* Instance() { return instance_.Get(); }

  void Awake() override;

  /// Calls `callback` (when set) once `time` seconds of scaled time have passed.
  void WaitForSeconds(float time, std::function<void()> callback);
  /// Calls `callback` (when set) at the end of the current frame, after rendering.
  void WaitForEndOfFrame(std::function<void()> callback);
  /// Calls `callback` (when set) after the next fixed physics step.
  void WaitForFixedUpdate(std::function<void()> callback);
  /// Polls `callback` once per frame from the next frame on while it returns true; on its first false calls
  /// `onCompletedCallback` (when set). `callback` must be set.
  void WaitUntil(CustomWaitDelegate callback, std::function<void()> onCompletedCallback);
  /// Once per frame from the next frame on passes the elapsed time clamped to [0, `sec`] to `callback`; once the
  /// elapsed time reaches `sec` calls `onCompletedCallback` (when set) in that same frame. `callback` must be set.
  void UpdateForSeconds(float sec, std::function<void(float)> callback, std::function<void()> onCompletedCallback);
  /// Builds, without starting it, the polling routine the two waits above start: from the next frame on, adds the
  /// frame time to the elapsed time and calls `callback(elapsed)` each frame while it returns true, then calls
  /// `onCompletedCallback` (when set).
  engine::Routine UpdateWhile(CustomUpdateDelegate callback, std::function<void()> onCompletedCallback);

 private:
  template <class Wait>
  static engine::Routine WaitThen(Wait wait, std::function<void()> callback);

  static inline engine::ObjectRef<BasicCoroutineHandler> instance_;
};
