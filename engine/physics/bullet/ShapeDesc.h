#pragma once

#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

namespace engine {

/// Triangle soup of a mesh collider, in the collider's local space (before scale). Shared, never mutated after
/// creation, so several colliders may use one.
struct PhysicsMeshData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;  ///< three per triangle
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

/// The geometry of one collider with the object's scale already applied: what the scene builds a Bullet shape
/// from. Dimensions are world units.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  btVector3 halfExtents{0.5f, 0.5f, 0.5f};      ///< Box
  float radius = 0.5f;                          ///< Sphere, Capsule
  float height = 2.0f;                          ///< Capsule: total length including both caps
  int axis = 1;                                 ///< Capsule: 0 x, 1 y, 2 z (in the collider's local frame)
  std::shared_ptr<const PhysicsMeshData> mesh;  ///< Mesh
  btVector3 meshScale{1, 1, 1};                 ///< Mesh: applied to the vertices
  bool convex = false;                          ///< Mesh: use the convex hull of the vertices

  static ShapeDesc Box(const btVector3& halfExtents) {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.halfExtents = halfExtents;
    return d;
  }
  static ShapeDesc Sphere(float radius) {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    return d;
  }
  static ShapeDesc Capsule(float radius, float height, int axis) {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    return d;
  }
  static ShapeDesc Mesh(std::shared_ptr<const PhysicsMeshData> mesh, const btVector3& scale, bool convex) {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.mesh = std::move(mesh);
    d.meshScale = scale;
    d.convex = convex;
    return d;
  }

  bool operator==(const ShapeDesc& other) const;
};

}  // namespace engine
