#pragma once

#include "engine/physics/bullet/ShapeDesc.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btConvexShape;
class btTriangleIndexVertexArray;

namespace engine {

/// A Bullet shape together with whatever it points into (a mesh's scaled vertices). Movable, owns everything.
class BuiltShape {
 public:
  BuiltShape();
  BuiltShape(BuiltShape&&) noexcept;
  BuiltShape& operator=(BuiltShape&&) noexcept;
  ~BuiltShape();

  btCollisionShape* Get() const { return shape.get(); }
  /// The shape as a convex one, or null for a triangle mesh.
  btConvexShape* Convex() const;
  explicit operator bool() const { return shape != nullptr; }

 private:
  friend class ShapeBuilder;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btVector3> scaledVertices;
};

/// Turns a ShapeDesc into a Bullet shape. Capsules shorter than their diameter become spheres; boxes thinner than
/// Bullet's default margin get a smaller margin so that their surface stays where the description puts it.
class ShapeBuilder {
 public:
  static BuiltShape Build(const ShapeDesc& desc);
  /// A shape for sweeps and overlaps: no collision margin, so a query box is exactly its half extents.
  static BuiltShape BuildQuery(const ShapeDesc& desc);
  /// Inertia of a body of `mass` with this shape, about its own origin.
  static btVector3 LocalInertia(const ShapeDesc& desc, float mass);
  /// The same, with `shape` the one Build made from `desc` (or empty): it is used instead of being built again.
  static btVector3 LocalInertia(const BuiltShape& shape, const ShapeDesc& desc, float mass);

 private:
  static BuiltShape BuildImpl(const ShapeDesc& desc, bool query);
};

}  // namespace engine
