#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"

namespace Corvane::Windows {
/// A looping scale pulse: every frame the object's local scale is `curve` at the loop's time, then the time moves on
/// by the unscaled frame time over `duration` and wraps to 0 at the end. The curve is sampled before the time
/// advances, so each loop starts at `curve(0)`.
class CustomLoopAnimation : public engine::Behaviour {
  ENGINE_TYPE(CustomLoopAnimation)

 public:
  void Update() override;

  /// Scale one, and the component disabled, which stops the pulse.
  void Pause();
  /// Enables the component again; the pulse goes on from where it stopped.
  void Resume();

  void SetCurve(engine::AnimationCurve value) { curve = std::move(value); }
  void SetDuration(float seconds) { duration = seconds; }
  /// Where the loop is, from 0 to 1.
  float Time() const { return time; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float duration = 1.0f;
  float time = 0.0f;
};
}  // namespace Corvane::Windows
