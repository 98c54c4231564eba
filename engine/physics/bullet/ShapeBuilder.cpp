/*
 * Turns shape descriptions into Bullet collision shapes and works out the inertia of bodies that
 * use them. Both public builders run through BuildImpl, whose query flag strips the margin from
 * boxes and hulls and turns every non-empty mesh into a convex hull. The result bundles the shape
 * with the vertex data and mesh interface it points into, so these are filled first and released
 * last. The inertia functions reuse a built shape when given one and build a temporary otherwise.
 */
#include "engine/physics/bullet/ShapeBuilder.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float defaultMargin = 0.04f;

// The height includes both caps, while Bullet wants only the cylinder between them: radius 0.5 and
// height 2 give a cylinder of 1. Height 0.8 would give -0.2, clamped to 0, so a sphere of radius
// 0.5 results.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
  float cylinder = std::max(height - 2.0f * radius, 0.0f);
  if (cylinder <= 0.0f) {
    return std::make_unique<btSphereShape>(radius);
  }
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

btVector3 Abs(const btVector3& v) { return btVector3(std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())); }

}  // namespace

// Compares only the fields that the kind uses, exactly and without tolerance. Stale values in the
// others don't matter.
bool ShapeDesc::operator==(const ShapeDesc& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case ShapeKind::Box:
      return halfExtents == other.halfExtents;
    case ShapeKind::Sphere:
      return radius == other.radius;
    case ShapeKind::Capsule:
      return radius == other.radius && height == other.height && axis == other.axis;
    case ShapeKind::Mesh:
      return mesh == other.mesh && meshScale == other.meshScale && convex == other.convex;
  }
  return false;
}

BuiltShape::BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;
BuiltShape::~BuiltShape() {
  shape.reset();  // the mesh shape points into meshInterface
}

btConvexShape* BuiltShape::Convex() const {
  // Also null for the empty shape built from a mesh without vertices, which Bullet doesn't class
  // as convex.
  if (shape && shape->isConvex()) return static_cast<btConvexShape*>(shape.get());
  return nullptr;
}

BuiltShape ShapeBuilder::Build(const ShapeDesc& desc) { return BuildImpl(desc, false); }

BuiltShape ShapeBuilder::BuildQuery(const ShapeDesc& desc) { return BuildImpl(desc, true); }

BuiltShape ShapeBuilder::BuildImpl(const ShapeDesc& desc, bool query) {
  BuiltShape built;
  switch (desc.kind) {
    case ShapeKind::Box: {
      btVector3 half = Abs(desc.halfExtents);
      auto box = std::make_unique<btBoxShape>(half);
      // btBoxShape keeps its margin inside the half extents; setMargin keeps the outer size.
      float thinnest = std::min({half.x(), half.y(), half.z()});
      // With a half extent of 0.01 the margin drops to 0.01; the default 0.04 would exceed the
      // box's own half thickness.
      box->setMargin(query ? 0.0f : std::min(defaultMargin, thinnest));
      built.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      built.shape = std::make_unique<btSphereShape>(std::fabs(desc.radius));
      break;
    case ShapeKind::Capsule:
      built.shape = MakeCapsule(std::fabs(desc.radius), std::fabs(desc.height), desc.axis);
      break;
    case ShapeKind::Mesh: {
      if (!desc.mesh || desc.mesh->vertices.empty()) {
        // An empty mesh collides with nothing but keeps a valid object in the scene.
        built.shape = std::make_unique<btEmptyShape>();
        break;
      }
      built.scaledVertices.reserve(desc.mesh->vertices.size());
      for (const auto& v : desc.mesh->vertices) built.scaledVertices.push_back(v * desc.meshScale);
      // A query takes the hull even of a concave mesh, because Bullet sweeps only convex shapes.
      if (desc.convex || query) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point.
        for (const auto& v : built.scaledVertices) hull->addPoint(v, false);
        hull->recalcLocalAabb();
        if (query) hull->setMargin(0.0f);
        built.shape = std::move(hull);
        break;
      }
      size_t triangles = desc.mesh->indices.size() / 3;
      if (triangles == 0) {
        built.shape = std::make_unique<btEmptyShape>();
        break;
      }
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(triangles);
      // Indices are read in place, not copied like the vertices, so the mesh's index array must
      // outlive this shape.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(desc.mesh->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(built.scaledVertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(built.scaledVertices.data());
      part.m_vertexStride = sizeof(btVector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      built.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
      built.meshInterface->addIndexedMesh(part, PHY_INTEGER);
      // The constructor builds its tree from the vertices at once, so they must be complete by
      // now.
      built.shape = std::make_unique<btBvhTriangleMeshShape>(built.meshInterface.get(), true);
      break;
    }
  }
  return built;
}

btVector3 ShapeBuilder::LocalInertia(const ShapeDesc& desc, float mass) {
  return LocalInertia(BuiltShape(), desc, mass);
}

btVector3 ShapeBuilder::LocalInertia(const BuiltShape& shape, const ShapeDesc& desc, float mass) {
  btVector3 inertia(0, 0, 0);
  if (mass <= 0.0f) return inertia;
  // Bullet computes no usable inertia for a triangle mesh, so a temporary hull supplies it and the
  // passed shape is ignored.
  if (desc.kind == ShapeKind::Mesh && !desc.convex) {
    // A concave mesh on a moving body: treat it as its bounding box.
    BuiltShape hull = ShapeBuilder::Build(ShapeDesc::Mesh(desc.mesh, desc.meshScale, true));
    if (hull) hull.Get()->calculateLocalInertia(mass, inertia);
    return inertia;
  }
  if (shape) {
    shape.Get()->calculateLocalInertia(mass, inertia);
  } else {
    Build(desc).Get()->calculateLocalInertia(mass, inertia);
  }
  return inertia;
}

}  // namespace engine
