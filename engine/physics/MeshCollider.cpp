/*
 * Converts a mesh to Bullet's form once, when it is assigned, and shares that data with the shapes
 * it makes. Changes of scale or convexity reuse it; later edits to the source mesh go unnoticed
 * until it is assigned again.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/ShapeDesc.h"

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  data_.reset();
  if (mesh_) {
    auto data = std::make_shared<PhysicsMeshData>();
    data->vertices.reserve(mesh_->vertices.size());
    for (const Vector3& v : mesh_->vertices) data->vertices.push_back(ToBullet(v));
    const int count = static_cast<int>(mesh_->vertices.size());
    const auto& triangles = mesh_->triangles;
    // An incomplete triple at the end is left out: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
      // One bad index drops the whole triangle; with 4 vertices, valid indices are 0 to 3.
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      data->indices.insert(data->indices.end(), {a, b, c});
    }
    data_ = std::move(data);
  }
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  MarkShapeDirty();
}

ShapeDesc MeshCollider::MakeShape(const Vector3& absScale) const {
  return ShapeDesc::Mesh(data_, ToBullet(absScale), convex_);
}

void MeshCollider::Describe(FieldVisitor& visitor) {
  Collider::Describe(visitor);
  visitor.Field("convex", convex_);
}

}  // namespace engine
