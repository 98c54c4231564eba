/*
 * Drives a scale pulse from one stored loop position: `Update` samples the curve there and then
 * advances it, while `Pause` and `Resume` leave that position untouched.
 */
#include "ui/animation/CustomLoopAnimation.h"

#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Corvane::Windows {
void CustomLoopAnimation::Update() {
  GetTransform()->SetLocalScale(engine::Vector3::one * curve.Evaluate(time));
  // With a duration of 2, a frame of 0.5 s moves the loop on by 0.25.
  time += engine::Time::UnscaledDeltaTime() / duration;
  if (time >= 1.0f) time = 0.0f;
}

void CustomLoopAnimation::Pause() {
  GetTransform()->SetLocalScale(engine::Vector3::one);
  SetEnabled(false);
}

void CustomLoopAnimation::Resume() { SetEnabled(true); }

void CustomLoopAnimation::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("curve", curve);
  visitor.Field("duration", duration);
}
}  // namespace Corvane::Windows
