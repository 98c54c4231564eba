#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "app/common/PieceKind.h"
#include "app/common/PieceModels.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/bullet/SceneKeys.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class ParticleSystem;
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace leaprun_app {

/// Shows the race in a window without touching the race's own objects: every collider of the level that stands for
/// something seen gets a view object of its own that copies the collider's pose each frame. Plain track boxes are
/// drawn in the theme's shared track materials, so that every theme change recolours the track: the ground in the
/// ground material, narrow pieces (hurdles, steps, walls) in the side-line material. The other pieces are drawn as
/// what they are (`PieceModels`): ladders, poles, swings, ziplines, ropes, pads, marked floors, gates, trimmed
/// platforms and coins, the coins spinning with their visual and glittering when collected. Racers draw their own
/// models; hints and other trigger volumes stay invisible. Views of colliders that are gone are removed. A collider
/// gets its view once it is in the physics world (enabled on an active object).
class RaceView : public engine::Behaviour {
  ENGINE_TYPE(RaceView)

  void LateUpdate() override;
  /// The object drawn for `collider`, or null when it is not drawn (yet).
  engine::GameObject* ViewOf(const engine::Collider& collider) const;
  /// How long a coin's collect effect glitters (s).
  static constexpr float sparkleSeconds = 0.45f;

 private:
  struct Shape {
    engine::ObjectRef<engine::Collider> collider;
    /// The transform the view follows: the collider's, or a coin's spinning visual.
    engine::ObjectRef<engine::Transform> source;
    engine::ObjectRef<engine::GameObject> view;
    /// Drawn as a model in metres (scale 1) rather than as a primitive stretched to the collider.
    bool modelled = false;
  };
  struct Sparkle {
    engine::ObjectRef<engine::ParticleSystem> effect;
    engine::ObjectRef<engine::GameObject> view;
    std::shared_ptr<engine::Material> material;
  };

  /// Adds the views of the colliders that entered the physics world since the last frame.
  void AddEnteredShapes();
  void AddShape(engine::Collider* collider);
  void UpdateSparkles();
  static void Place(const Shape& shape, engine::Collider& collider, engine::GameObject& view);

  PieceModels models_;
  std::unordered_map<engine::InstanceId, Shape> shapes_;
  engine::ObjectRef<engine::PhysicsWorld> world_;
  engine::ColliderKey enteredUpTo_ = 0;  // the last collider of `world_` looked at
  std::vector<Sparkle> sparkles_;
};

/// Adds what the race scene needs to be seen: a main camera (following the player through the race camera), a sun,
/// the collider view, the theme's sky and the stacking of the names of racers at one spot. Call it right after the race
/// scene is built.
void DressRaceScene();

}  // namespace leaprun_app
