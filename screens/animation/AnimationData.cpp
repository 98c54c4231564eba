/*
 * Moves, rotates or scales one object over normalised time with a small state machine. Init comes
 * first, as it binds the script whose curve and loop type are used later. Each UpdateAnimTime call
 * then waits out a delay or advances the time, and the value passes through Evaluate and
 * WriteValue to the object. At the end of a pass FinishAnimation chooses the state and direction
 * that the next step acts on.
 */
#include "screens/animation/AnimationData.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "screens/animation/AnimationScript.h"

namespace ToolScripts {

namespace {

// fmod keeps the sign of its first argument: 450 becomes 90 and -450 becomes -90.
engine::Vector3 Modulo360(const engine::Vector3& value) {
  return {std::fmod(value.x, 360.0f), std::fmod(value.y, 360.0f), std::fmod(value.z, 360.0f)};
}

/// The local scale that gives `world` under a parent of world scale `parent`; an axis the parent squashes to 0 keeps
/// its local scale, since no local scale reaches another world scale there.
engine::Vector3 LocalScaleFor(const engine::Vector3& world, const engine::Vector3& parent, engine::Vector3 local) {
  // For example, a world scale of 6 under a parent scale of 2 needs a local scale of 3.
  for (int axis = 0; axis < 3; ++axis) {
    if (parent[axis] != 0.0f) local[axis] = world[axis] / parent[axis];
  }
  return local;
}

}  // namespace

void AnimationData::Init(AnimationScript* baseScript, bool animatePhysics) {
  _baseScript = baseScript;
  // Can be taken before the delta shift below, which moves both ends by the same amount and leaves
  // the distance unchanged.
  _animDistance = destValue - startValue;
  engine::Transform* target = transform.Get();
  if (animatePhysics && target != nullptr) {
    engine::GameObject* object = target->GetGameObject();
    engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = object->AddComponent<engine::Rigidbody>();
    // A kinematic body follows MovePosition and MoveRotation and is not pushed by forces, so
    // physics does not pull against the animation.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    _rigidbody = body;
  }
  if (useDestValueAsDelta && target != nullptr) {
    // ReadValue dereferences the transform untested, hence the null check above. With ends 0 and 5
    // and a current value of 2, the pass runs from 2 to 7. A second Init would add the current
    // value again.
    const engine::Vector3 current = ReadValue();
    startValue += current;
    destValue += current;
  }
  _animTime = timeOffset;
  destAnimTime = 1.0f;
}

float AnimationData::UpdateAnimTime(float timeDelta) {
  switch (_animState) {
    case AnimState::Started:
      // The counter is tested before it grows: a delay of 0.25 with steps of 0.1 holds for three
      // calls and starts on the fourth. The starting call writes the present time without
      // advancing it.
      if (_currentDelayTime < delayOnStart) {
        _currentDelayTime += timeDelta;
        UpdateAnimation(0.0f);
        return 0.0f;
      }
      if (onAnimationStarted) onAnimationStarted();
      _animState = AnimState::Running;
      _currentDelayTime = 0.0f;
      UpdateAnimation(_animTime);
      return _animTime;
    case AnimState::Finished:
      // Only the PingPong branch of FinishAnimation enters this state, so `delayOnFinish` is
      // waited out at the far end before the way back.
      if (_currentDelayTime < delayOnFinish) {
        _currentDelayTime += timeDelta;
        UpdateAnimation(1.0f);
        return 0.0f;
      }
      _animState = AnimState::Running;
      _currentDelayTime = 0.0f;
      UpdateAnimation(_animTime);
      return _animTime;
    case AnimState::Running:
      break;
  }
  _animTime += destAnimTime >= 1.0f ? timeDelta : -timeDelta;
  if (_animTime < 0.0f) _animTime = 0.0f;
  // The clamps land the time exactly on an end, as when 0.95 plus 0.1 becomes 1, which lets the
  // tiny tolerance below detect the end of the pass.
  if (_animTime > 1.0f) _animTime = 1.0f;
  if (std::fabs(_animTime - destAnimTime) < std::numeric_limits<float>::denorm_min() * 2.0f) FinishAnimation();
  // Follows FinishAnimation on purpose of order: under Loop the time is already back at 0, so this
  // writes the first value of the next round; otherwise it writes the end just reached.
  UpdateAnimation(_animTime);
  return _animTime;
}

engine::Vector3 AnimationData::Evaluate(float animStep) const {
  // Without a script the blend is linear.
  const float blend = _baseScript != nullptr ? _baseScript->animationCurve.Evaluate(animStep) : animStep;
  return engine::Vector3::LerpUnclamped(startValue, destValue, blend);
}

void AnimationData::UpdateAnimation(float currentStep) {
  currentValue = Evaluate(currentStep);
  WriteValue(currentValue);
}

void AnimationData::FinishAnimation() {
  // Raised before the switch, so a handler still sees the state and direction of the pass that has
  // ended.
  if (onAnimationFinished) onAnimationFinished();
  const LoopType loop = _baseScript != nullptr ? _baseScript->loopType : LoopType::Once;
  switch (loop) {
    case LoopType::Once:
      break;
    case LoopType::PingPong:
      if (destAnimTime >= 1.0f) {
        _animState = AnimState::Finished;
        destAnimTime = 0.0f;
      } else {
        _animState = AnimState::Started;
        destAnimTime = 1.0f;
      }
      break;
    case LoopType::Loop:
      _animState = AnimState::Started;
      _animTime = 0.0f;
      // With a start of 300 and an end of 390 the distance is 90, so the next round runs from 30
      // to 120.
      if (incremental) {
        startValue = Modulo360(destValue);
        destValue = startValue + _animDistance;
      }
      break;
  }
}

void AnimationData::ResetAnimation() {
  // The start and end values are not restored: shifts made by Init or by incremental rounds
  // remain.
  _currentDelayTime = 0.0f;
  _animTime = 0.0f;
  destAnimTime = 1.0f;
  _animState = AnimState::Started;
  UpdateAnimation(0.0f);
}

engine::Vector3 AnimationData::ReadValue() const {
  const engine::Transform& target = *transform.Get();
  switch (animationType) {
    case AnimationType::Move:
      return localSpace ? target.LocalPosition() : target.Position();
    case AnimationType::Rotate:
      return localSpace ? target.LocalEulerAngles() : target.EulerAngles();
    case AnimationType::Scale:
      return localSpace ? target.LocalScale() : target.LossyScale();
  }
  return {};
}

void AnimationData::WriteValue(const engine::Vector3& value) {
  engine::Transform* target = transform.Get();
  if (target == nullptr) return;
  engine::Rigidbody* body = _rigidbody.Get();
  switch (animationType) {
    case AnimationType::Move:
      if (body != nullptr) {
        const engine::Transform* parent = target->Parent();
        // MovePosition takes a world position, so a local value is first carried through the
        // parent; without a parent the two are the same.
        body->MovePosition(localSpace && parent != nullptr ? parent->TransformPoint(value) : value);
      } else if (localSpace) {
        target->SetLocalPosition(value);
      } else {
        target->SetPosition(value);
      }
      break;
    case AnimationType::Rotate:
      if (body != nullptr) {
        body->MoveRotation(engine::Quaternion::Euler(value));
      } else if (localSpace) {
        target->SetLocalEulerAngles(value);
      } else {
        target->SetEulerAngles(value);
      }
      break;
    case AnimationType::Scale:
      if (localSpace) {
        target->SetLocalScale(value);
      } else {
        // World scale can be read but not set directly, so the local scale is worked out from the
        // parent's; a root object counts as having a parent scale of one.
        const engine::Transform* parent = target->Parent();
        target->SetLocalScale(LocalScaleFor(value, parent != nullptr ? parent->LossyScale() : engine::Vector3::one,
                                            target->LocalScale()));
      }
      break;
  }
}

}  // namespace ToolScripts
