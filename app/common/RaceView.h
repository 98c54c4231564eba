#pragma once

#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace leaprun_app {

/// Shows the race in a window without touching the race's own objects: every solid collider gets a primitive shape
/// of its size in a separate object that copies the collider's pose each frame (racers as capsules in their skin
/// colour, the ground in the track colour, every other piece in the obstacle colour). Trigger volumes stay invisible.
/// Shapes of colliders that are gone are removed.
class RaceView : public engine::Behaviour {
  ENGINE_TYPE(RaceView)

  void LateUpdate() override;

 private:
  struct Shape {
    engine::ObjectRef<engine::Collider> collider;
    engine::ObjectRef<engine::GameObject> view;
  };

  void AddShape(engine::Collider* collider);
  static void Place(engine::Collider& collider, engine::GameObject& view);

  std::unordered_map<engine::InstanceId, Shape> shapes_;
};

/// Adds what the race scene needs to be seen: a main camera (following the player through the race camera), a sun
/// and the collider view. Call it right after the race scene is built.
void DressRaceScene();

}  // namespace leaprun_app
