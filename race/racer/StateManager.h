#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

class Controller;

/// Probes the geometry around a racer once per frame and settles its free-running state: on the ground, in the air,
/// climbing up or sliding down a wall, and whether it slides on a slide.
///
/// With p the racer's position and vy its vertical speed, the ground reach is g = 0.1 + capsule height × 0.5 and the
/// wall reach w = 0.1 + the racer's x scale × 0.5: a ray down of length g finds ground (a landing needs vy < 0.1), a
/// flat box (half height capsule height × 0.4) swept along the move direction over w finds walls.
class StateManager : public engine::Behaviour {
  ENGINE_TYPE(StateManager)

  engine::ObjectRef<Controller> control;
  engine::ObjectRef<engine::CapsuleCollider> coll;
  /// Layers that count as ground and walls.
  engine::LayerMask groundLayerMask;

  void Awake() override;
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("groundLayerMask", groundLayerMask.value);
  }

  /// The frame's probe; does nothing while an obstacle control holds the racer.
  void UpdatePlayerState();
  /// Falling or resting (vy < 0.1) with ground within the ground reach below.
  bool CheckGround() const;

 private:
  void StartSliding(const engine::RaycastHit& hit, const engine::Vector3& startPoint);
  void EndSliding();
  float HalfHeight() const;
};
