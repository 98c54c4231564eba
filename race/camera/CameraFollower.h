#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "packages/tween/Sequence.h"
#include "race/camera/CameraFraming.h"

class Controller;

/// Frames the player's racer from behind the race plane (negative z): placed when a level is built, flown in during
/// the countdown, then every frame after the racers have moved it follows the racer on a critically damped spring
/// (stiffer for a faster racer), and after a win it closes in on the winner. It lives on the main camera; the race
/// flow reaches it through `FindOnMainCamera`.
class CameraFollower : public engine::Behaviour {
  ENGINE_TYPE(CameraFollower)

  /// How far back the placement starts and how far the fly-in travels, in metres along z.
  static constexpr float flyInDistance = 30.0f;
  /// The fly-in: a hold, then the move onto the follow position, in seconds.
  static constexpr float flyInHold = 1.0f;
  static constexpr float flyInMove = 0.7f;

  /// The followed racer (the player).
  engine::ObjectRef<Controller> player;
  /// Base smoothing time in seconds while close to the racer (scaled by 1 / the racer's speed factor, clamped to
  /// 0.1 to 0.3).
  float speed = 0.2f;
  /// Distance behind the race plane in metres; the race flow sets it from the tuning at start-up.
  float zDistance = CameraFraming{}.zDistance;
  /// Height above the racer in metres.
  float height = CameraFraming{}.height;
  /// Lead along the racer's camera direction in metres.
  float moveDistance = CameraFraming{}.moveDistance;
  /// Beyond this distance from the racer the camera catches up with `snapSpeed`.
  float snapDistance = 40.0f;
  float snapSpeed = 0.1f;
  /// The last computed offset from the racer.
  engine::Vector3 offset;
  /// The smoothing spring's velocity, kept between frames.
  engine::Vector3 velocity = engine::Vector3::zero;
  /// The camera's rotation (Euler degrees) on its first frame.
  engine::Vector3 camDefultEuler;
  bool followPlayer = false;

  /// The follower on the object tagged "MainCamera", or null.
  static CameraFollower* FindOnMainCamera();

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
  void LateUpdate() override;

  /// Placement after a level is built: following off, close-up stopped, rotation reset; with camera tweening the
  /// camera waits `flyInDistance` behind its follow position, else it is placed on it.
  void SetCamera();
  /// The fly-in at the countdown; following starts when it ends (at once without camera tweening).
  void AnimateCamera();
  /// The win close-up on `winner`: converges on a point 12 m behind and 3 m above it, fixed at the call.
  void WinCam(Controller* winner);
  void ChangeZDistance(float value) { zDistance = value; }

  /// The follow target for the racer now (lead included unless on air boots).
  engine::Vector3 FollowTarget() const;
  /// The smoothing time the follow would use at distance `distance` from the racer.
  float SmoothTime(float distance) const;

 private:
  CameraFraming Framing() const { return {zDistance, height, moveDistance}; }
  engine::Routine FinishFx(engine::Vector3 target);

  engine::RoutineHandle finishFx_;
  packages::tween::Sequence flyIn_;
};
