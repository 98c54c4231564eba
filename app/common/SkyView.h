#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace leaprun_app {

/// Draws the theme's sky behind the race without touching the theme's objects: each of the theme manager's three
/// background planes (tiled texture, one colour, gradient) becomes a backdrop filling the main camera's view far
/// behind the course, in the background material the theme changes, and each of its background objects (clouds,
/// hills, stars) a layer of shapes of ours just in front of it. A backdrop is shown exactly while the theme shows its
/// plane or object, and follows the camera, so the sky stays put while the race moves under it.
class SkyView : public engine::Behaviour {
  ENGINE_TYPE(SkyView)

  void LateUpdate() override;
  /// The backdrop drawn for the theme's plane or background object `source`, or null when it has none (yet).
  engine::GameObject* BackdropOf(const engine::GameObject& source) const;

  /// How far in front of the camera the planes and the background objects stand (m).
  static constexpr float planeDistance = 600.0f;
  static constexpr float objectDistance = 500.0f;

 private:
  struct Backdrop {
    /// The theme's plane or background object whose visibility the backdrop copies.
    engine::ObjectRef<engine::GameObject> source;
    engine::ObjectRef<engine::GameObject> view;
    float distance = planeDistance;
    /// Planes stretch over the whole view; object layers keep their shapes round.
    bool stretched = true;
  };

  /// Builds the backdrops once a theme manager exists; false until then.
  bool Build();

  std::vector<Backdrop> backdrops_;
  bool built_ = false;
};

}  // namespace leaprun_app
