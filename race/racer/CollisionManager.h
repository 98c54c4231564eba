#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

class AirBootsControl;
class Controller;
class LadderControl;
class PoleControl;
class RopeControl;
class SwingControl;
class ZiplineControl;

/// Hands each of the racer's trigger and solid contacts to the course piece it belongs to: the finish line, coins,
/// direction checks, trampolines, force, push and speed areas, teleports, the obstacles and their exits, flip
/// platforms and ramps. Rules are tried in a fixed order and the first that acts ends the handling; almost all need
/// the racer to be racing.
class CollisionManager : public engine::Behaviour {
  ENGINE_TYPE(CollisionManager)

  // Looked up on the racer object when the component is created.
  engine::ObjectRef<Controller> control;
  engine::ObjectRef<ZiplineControl> ziplineControl;
  engine::ObjectRef<PoleControl> poleControl;
  engine::ObjectRef<LadderControl> ladderControl;
  engine::ObjectRef<RopeControl> ropeControl;
  engine::ObjectRef<SwingControl> swingControl;
  engine::ObjectRef<AirBootsControl> airBootsControl;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};
