#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "screens/animation/AnimationData.h"
#include "screens/animation/AnimationType.h"

namespace ToolScripts {

/// Animates positions, rotations or scales of objects along one curve: each record of `animations` is one property,
/// and all share the curve, the loop type and the speed. The records are bound on the first frame and, with
/// `autoStart`, run from then on, each frame (or each fixed step with `animatePhysics`).
class AnimationScript : public engine::Behaviour {
  ENGINE_TYPE(AnimationScript)

 public:
  std::vector<AnimationData> animations;
  /// Normalised time to blend factor; a straight line from (0, 0) to (1, 1) unless set.
  engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  LoopType loopType = LoopType::Loop;
  /// Passes per second (0.1 to 5 in the editor).
  float speedFactor = 1.0f;
  /// Step on the fixed physics step, moving the objects through kinematic bodies.
  bool animatePhysics = false;
  bool autoStart = true;

  void StartAnimation() { _animationStarted = true; }
  void StopAnimation() { _animationStarted = false; }
  /// Stops, and puts every record back to its start. `StartAnimation` then plays the animation again from there.
  void ResetAnimation();
  /// Calls `callback` with a record's index in the step in which that record's time passes `time`; callbacks added
  /// for one time all run, in the order added.
  void OnAnimationStep(float time, std::function<void(int)> callback);

  bool IsAnimationStarted() const { return _animationStarted; }

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Step(float timeDelta);

  bool _animationStarted = false;
  std::map<float, std::vector<std::function<void(int)>>> _animationCallback;
};

}  // namespace ToolScripts
