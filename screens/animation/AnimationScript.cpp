/*
 * Steps a list of animation records on one shared clock and fires callbacks as each record's time
 * passes their marks. Start binds the records; after that Update or FixedUpdate, whichever
 * animatePhysics selects, feeds its frame time to Step. Step does nothing while the started flag
 * is down, so the flag alone pauses and resumes play.
 */
#include "screens/animation/AnimationScript.h"

#include <algorithm>

#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"

namespace ToolScripts {

void AnimationScript::Start() {
  // The flag is set anew from autoStart, so a StartAnimation made before this runs does not last.
  _animationStarted = false;
  for (AnimationData& animation : animations) animation.Init(this, animatePhysics);
  if (autoStart) _animationStarted = true;
}

void AnimationScript::Update() {
  if (!animatePhysics) Step(engine::Time::DeltaTime());
}

void AnimationScript::FixedUpdate() {
  if (animatePhysics) Step(engine::Time::FixedDeltaTime());
}

void AnimationScript::Step(float timeDelta) {
  if (!_animationStarted) return;
  const float step = speedFactor * timeDelta;
  // Index and size are read afresh each round, so a callback that changes the list leaves no stale
  // iterator here.
  for (std::size_t i = 0; i < animations.size(); ++i) {
    const float time = animations[i].UpdateAnimTime(step);
    const float from = std::clamp(time - step, 0.0f, 1.0f);
    // Callbacks may add callbacks or reset the script; the ones due are taken first.
    std::vector<std::function<void(int)>> due;
    // The window excludes its start and includes its end: with a time of 0.5 and a step of 0.1,
    // marks above 0.4 and up to 0.5 are due, so neighbouring steps do not run one mark twice.
    for (auto it = _animationCallback.upper_bound(from); it != _animationCallback.end() && it->first <= time; ++it) {
      due.insert(due.end(), it->second.begin(), it->second.end());
    }
    for (const auto& callback : due) callback(static_cast<int>(i));
  }
}

void AnimationScript::ResetAnimation() {
  _animationStarted = false;
  for (AnimationData& animation : animations) animation.ResetAnimation();
}

void AnimationScript::OnAnimationStep(float time, std::function<void(int)> callback) {
  if (callback) _animationCallback[time].push_back(std::move(callback));
}

void AnimationScript::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("animations", animations);
  visitor.Field("animationCurve", animationCurve);
  visitor.Field("loopType", loopType);
  visitor.Field("speedFactor", speedFactor);
  visitor.Field("animatePhysics", animatePhysics);
  visitor.Field("autoStart", autoStart);
}

}  // namespace ToolScripts
