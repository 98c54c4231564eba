#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class Mesh;

/// The mesh a mesh renderer on the same object draws: one of the built-in shapes (what templates name) or a mesh set
/// from code.
class MeshFilter final : public Component {
  ENGINE_TYPE(MeshFilter)

  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  /// Replaces the mesh; the primitive reads None afterwards.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  PrimitiveType Primitive() const { return primitive_; }
  /// Shows the shared mesh of a built-in shape (None clears the mesh).
  void SetPrimitive(PrimitiveType type);

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { SetPrimitive(primitive_); }

 private:
  std::shared_ptr<Mesh> mesh_;
  PrimitiveType primitive_ = PrimitiveType::None;
};

}  // namespace engine
