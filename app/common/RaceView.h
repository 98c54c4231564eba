#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Collider;
class GameObject;
class Material;
}  // namespace engine

namespace leaprun_app {

/// Shows the race in a window without touching the race's own objects: every solid collider of the level gets a
/// primitive shape of its size in a separate object that copies the collider's pose each frame, drawn with the theme's
/// shared track materials so that every theme change recolours the track: the ground in the ground material, narrow
/// pieces (hurdles, steps, walls, gates) in the side-line material, and the pieces a racer rides or that move (ladders,
/// poles, ropes, swings, ziplines, trampolines, slides, ramps, moving and flipping platforms; volumes or not) in the
/// capsule material. Racers draw their own models; other trigger volumes stay invisible. Shapes of colliders that are
/// gone are removed.
class RaceView : public engine::Behaviour {
  ENGINE_TYPE(RaceView)

  void LateUpdate() override;
  /// The object drawn for `collider`, or null when it is not drawn (yet).
  engine::GameObject* ViewOf(const engine::Collider& collider) const;

 private:
  struct Shape {
    engine::ObjectRef<engine::Collider> collider;
    engine::ObjectRef<engine::GameObject> view;
  };

  void AddShape(engine::Collider* collider);
  static void Place(engine::Collider& collider, engine::GameObject& view);
  /// The theme material `collider`'s piece is drawn with; null when it is not drawn.
  static std::shared_ptr<engine::Material> MaterialOf(engine::Collider& collider);

  std::unordered_map<engine::InstanceId, Shape> shapes_;
};

/// Adds what the race scene needs to be seen: a main camera (following the player through the race camera), a sun,
/// the collider view and the stacking of the names of racers at one spot. Call it right after the race scene is built.
void DressRaceScene();

}  // namespace leaprun_app
