#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {

class Material;

/// Draws the mesh of the object's mesh filter with a material, in the cameras whose culling mask holds the object's
/// layer. Without a material it draws plain white.
class MeshRenderer final : public Behaviour {
  ENGINE_TYPE(MeshRenderer)

  /// The material as shared with other renderers: changing it changes them all.
  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material: on first use a copy of the shared one (or a new white one) replaces it, so later
  /// changes touch this renderer alone.
  Material* GetMaterial();

  void Describe(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Material> sharedMaterial_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
