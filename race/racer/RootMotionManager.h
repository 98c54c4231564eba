#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"

class Controller;

/// Lets a racer's animation move it by itself for a while. It sits on the racer's model object, beside the model's
/// animator. A trigger volume tagged "RootMotion" starts the move (the racer stops racing and the animation's own
/// motion carries the model); the next such volume, found by the racer or by the overlap watch at the model's place,
/// ends it; when the animation leaves its motion state the body catches up with the model and racing resumes.
class RootMotionManager : public engine::Behaviour {
  ENGINE_TYPE(RootMotionManager)

  /// The animation's own motion moves the model.
  bool applyRootMotion = false;
  /// The racer of the nearest parent.
  engine::ObjectRef<Controller> control;
  engine::Vector3 animLocalPosition;
  /// Racer position minus model position at set-up.
  engine::Vector3 controlOffset;
  /// The racer's capsule.
  engine::ObjectRef<engine::CapsuleCollider> coll;

  void Start() override;

  /// A "RootMotion" volume: ends a move in progress, else starts one.
  void MotionCollision();
  void StartRootMotion();
  void EndMotion();
  /// Called when the animation leaves a motion state: the body catches up with the model, unless the move was already
  /// ended by a reset.
  void ExitRootMotion();
  /// Ends a move at once, as the racer's reset does: the watch stops, the clip's motion no longer carries the model,
  /// the model is back at its place on the body, and the motion state's later end moves nothing.
  void StopMotion();
  /// Moves the racer to where the animation took the model and the model back by as much.
  void UpdateRootPosition();
  void ResetRootMotion();

 private:
  engine::Routine OverlapWatch();
  void OnAnimatorMove();
};
