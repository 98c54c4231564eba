#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

#include <memory>

namespace engine {

struct PhysicsMeshData;

/// Collides with a triangle mesh, or with the convex hull of its vertices when `Convex`. Only convex meshes should
/// sit on moving bodies or be triggers.
class MeshCollider final : public Collider {
  ENGINE_TYPE(MeshCollider)

  MeshCollider();
  ~MeshCollider() override;

  const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return mesh_; }
  /// Null leaves a collider that touches nothing. Triangles naming missing vertices are dropped.
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

  /// The collider's fields, then convex.
  void Describe(FieldVisitor& visitor) override;

 protected:
  ShapeDesc MakeShape(const Vector3& absScale) const override;

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
  std::shared_ptr<const PhysicsMeshData> data_;
  bool convex_ = false;
};

}  // namespace engine
