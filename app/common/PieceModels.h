#pragma once

#include <memory>
#include <vector>

#include "app/common/PieceKind.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Material;
class Mesh;
}  // namespace engine

namespace leaprun_app {

/// One mesh of a piece's model and the material it is drawn in.
struct ModelPart {
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
};

/// Builds the models the race view draws for the course's pieces: each kind in its own shape and colours (rails and
/// rungs of a ladder, a pole, a swing's seat and chains, a zipline's cable and handle, rope segments, pads, marked
/// floors, gates, trimmed platforms, coins). A model is built in metres in the frame of its view: the collider's
/// centre and rotation, unscaled. Parts of one colour share one mesh, so a model costs a draw per colour. The
/// materials are shared between the models; theme-coloured bodies use the theme's capsule material.
class PieceModels {
 public:
  PieceModels();

  /// The model of `collider`'s piece of `kind` (no parts for kinds drawn as their bare collider). `size` is the
  /// collider's box in world units; `centre` and `rotation` are the view's pose in the world.
  std::vector<ModelPart> Build(PieceKind kind, const engine::Collider& collider, const engine::Vector3& size,
                               const engine::Vector3& centre, const engine::Quaternion& rotation) const;

  /// The glittering ring a coin's collect effect shows, 1 m across, in its own frame.
  const std::shared_ptr<engine::Mesh>& SparkleMesh() const { return sparkle_; }
  /// A new material of the collect effect's gold that the effect may fade.
  std::shared_ptr<engine::Material> NewSparkleMaterial() const;

  /// The colour that marks a piece of `kind` in the picture (its rungs, pad, floor, frame...); black for the kinds
  /// drawn in the theme's track materials alone or not at all.
  static engine::Color KindColor(PieceKind kind);

 private:
  std::shared_ptr<engine::Material> Capsule() const;

  /// The shared material of `kind`'s colour.
  const std::shared_ptr<engine::Material>& Marked(PieceKind kind) const;

  std::vector<std::shared_ptr<engine::Material>> marked_;
  std::shared_ptr<engine::Material> metal_;
  std::shared_ptr<engine::Material> dark_;
  std::shared_ptr<engine::Material> white_;
  std::shared_ptr<engine::Material> teleportGlow_;
  std::shared_ptr<engine::Material> fallbackCapsule_;
  std::shared_ptr<engine::Mesh> coin_;
  std::shared_ptr<engine::Mesh> sparkle_;
};

}  // namespace leaprun_app
