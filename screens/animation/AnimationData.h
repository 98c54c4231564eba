#pragma once

#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "screens/animation/AnimationType.h"

namespace ToolScripts {

class AnimationScript;

/// One animated property of one object, blended from `startValue` to `destValue` by its script's curve. Time is
/// normalised: a pass runs from 0 to 1 (or back) in steps of the script's speed factor times the frame time, so a pass
/// lasts 1 / speed seconds and a delay d lasts d / speed seconds.
class AnimationData {
 public:
  /// `Started`: waiting for the start delay; `Running`: moving; `Finished`: holding at the end for the finish delay.
  enum class AnimState { Started = 0, Running = 1, Finished = 2 };

  /// The animated object.
  engine::ObjectRef<engine::Transform> transform;
  AnimationType animationType = AnimationType::Move;
  /// Positions, Euler angles in degrees, or scales.
  engine::Vector3 startValue;
  engine::Vector3 destValue;
  /// The normalised time a pass starts at.
  float timeOffset = 0.0f;
  /// With `Loop`: every round goes on from where the last ended (angles taken modulo 360).
  bool incremental = false;
  /// The start and end values are offsets from where the object is when the script starts.
  bool useDestValueAsDelta = false;
  /// Local position, angles and scale; otherwise world ones.
  bool localSpace = true;
  float delayOnStart = 0.0f;
  float delayOnFinish = 0.0f;

  ENGINE_RECORD(AnimationData, transform, animationType, startValue, destValue, timeOffset, incremental,
                useDestValueAsDelta, localSpace, delayOnStart, delayOnFinish)

  /// Raised when a pass starts moving, after the start delay.
  std::function<void()> onAnimationStarted;
  /// Raised when a pass reaches its end (with `Once`, on every step after that too).
  std::function<void()> onAnimationFinished;

  /// Binds the record to its script: measures the distance, adds a kinematic body without gravity for physics timing,
  /// makes the values offsets when asked, and starts at `timeOffset` heading forwards.
  void Init(AnimationScript* baseScript, bool animatePhysics);
  /// Advances by `timeDelta` in the current state, writes the object and returns the normalised time reached (0 while
  /// a delay runs).
  float UpdateAnimTime(float timeDelta);
  /// The value at normalised time `animStep`: the curve's blend between the start and end values, not clamped.
  engine::Vector3 Evaluate(float animStep) const;
  /// Writes the value at `currentStep` to the object and keeps it in `currentValue`.
  void UpdateAnimation(float currentStep);
  /// The end of a pass: raises `onAnimationFinished`, then loops, turns round or stays as the script's loop type says.
  void FinishAnimation();
  /// Back to time 0, heading forwards, waiting for the start delay, with the object at the value of time 0.
  void ResetAnimation();

  AnimState State() const { return _animState; }
  float AnimTime() const { return _animTime; }
  const engine::Vector3& CurrentValue() const { return currentValue; }

 private:
  engine::Vector3 ReadValue() const;
  void WriteValue(const engine::Vector3& value);

  AnimationScript* _baseScript = nullptr;
  AnimState _animState = AnimState::Started;
  engine::Vector3 currentValue;
  engine::Vector3 _animDistance;
  float _animTime = 0.0f;
  /// 0 or 1: the end the time is moving towards.
  float destAnimTime = 1.0f;
  float _currentDelayTime = 0.0f;
  engine::ObjectRef<engine::Rigidbody> _rigidbody;
};

}  // namespace ToolScripts
