/*
 * Poses an animator by hand: both `Evaluate` overloads start a state at a given point of its
 * length through the cached animator. With no animator on the object nothing is played and
 * `IsAnimating` is false.
 */
#include "ui/animation/ManualAnimator.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"

namespace Corvane::Windows {
engine::Animator* ManualAnimator::Animator() {
  if (anim.Get() == nullptr) anim = GetComponent<engine::Animator>();
  return anim.Get();
}

bool ManualAnimator::IsAnimating() {
  engine::Animator* animator = Animator();
  return animator != nullptr && animator->Enabled();
}

void ManualAnimator::SetIsAnimating(bool animating) {
  if (engine::Animator* animator = Animator()) animator->SetEnabled(animating);
}

float ManualAnimator::Normalize(float time) {
  if (time < 0.0f) return 0.0f;
  if (engine::Mathf::Approximately(time, 1.0f)) return 0.999f;
  return time;
}

void ManualAnimator::Evaluate(float timeNormalized, const std::string& stateName) {
  if (engine::Animator* animator = Animator()) animator->Play(stateName, 0, Normalize(timeNormalized));
}

void ManualAnimator::Evaluate(float timeNormalized, std::int32_t stateIndex) {
  // Replaced ahead of `Normalize`, which would turn a time of 1 into 0.999; 0.99 passes through it
  // unchanged.
  if (engine::Mathf::Approximately(timeNormalized, 1.0f)) timeNormalized = 0.99f;
  // Looked up before the animator, so a bad index throws even on an object without one.
  const std::int32_t hash = stateHashes.at(static_cast<std::size_t>(stateIndex));
  if (engine::Animator* animator = Animator()) animator->Play(hash, 0, Normalize(timeNormalized));
}

void ManualAnimator::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("stateNames", stateNames);
  visitor.Field("stateHashes", stateHashes);
}
}  // namespace Corvane::Windows
