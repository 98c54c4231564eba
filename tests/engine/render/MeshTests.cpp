#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {
namespace {

struct PrimitiveCase {
  PrimitiveType type;
  const char* name;
  Vector3 size;
  /// The direction every front face must look along, or zero for "away from the centre".
  Vector3 facing;
};

void PrintTo(const PrimitiveCase& shape, std::ostream* out) { *out << shape.name; }

class PrimitiveMeshTest : public testing::TestWithParam<PrimitiveCase> {};

// Front faces are the clockwise ones, which the renderer keeps and the others it culls: a face turned the wrong way
// makes a shape invisible from outside, so each triangle must face away from the shape's centre (or along the
// normal of a flat shape), agree with its corners' normals, and the bounds must match the documented sizes.
TEST_P(PrimitiveMeshTest, FacesPointOutwardsWithUnitNormalsAndTheDocumentedSize) {
  const PrimitiveCase& shape = GetParam();
  const std::shared_ptr<Mesh> mesh = PrimitiveMesh::Get(shape.type);
  ASSERT_TRUE(mesh);
  const auto& vertices = mesh->Vertices();
  const auto& normals = mesh->Normals();
  const auto& triangles = mesh->Triangles();
  ASSERT_EQ(normals.size(), vertices.size());
  ASSERT_EQ(mesh->Uv().size(), vertices.size());
  ASSERT_FALSE(triangles.empty());
  ASSERT_EQ(triangles.size() % 3, 0u);

  for (const Vector3& n : normals) ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(static_cast<std::size_t>(triangles[i + k]), vertices.size());
    const Vector3& a = vertices[triangles[i]];
    const Vector3& b = vertices[triangles[i + 1]];
    const Vector3& c = vertices[triangles[i + 2]];
    const Vector3 face = Vector3::Cross(b - a, c - a);
    const Vector3 centroid = (a + b + c) / 3.0f;
    const Vector3 outward = shape.facing == Vector3::zero ? centroid : shape.facing;
    ASSERT_GT(Vector3::Dot(face, outward), 0.0f) << shape.name << " triangle " << i / 3 << " faces inwards";
    ASSERT_GT(Vector3::Dot(face, normals[triangles[i]]), 0.0f) << shape.name << " triangle " << i / 3;
  }
  const Vector3 size = mesh->GetBounds().Size();
  EXPECT_NEAR(size.x, shape.size.x, 1e-4f);
  EXPECT_NEAR(size.y, shape.size.y, 1e-4f);
  EXPECT_NEAR(size.z, shape.size.z, 1e-4f);
  EXPECT_NEAR(mesh->GetBounds().center.Magnitude(), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         testing::Values(PrimitiveCase{PrimitiveType::Box, "box", {1, 1, 1}, Vector3::zero},
                                         PrimitiveCase{PrimitiveType::Sphere, "sphere", {1, 1, 1}, Vector3::zero},
                                         PrimitiveCase{PrimitiveType::Capsule, "capsule", {1, 2, 1}, Vector3::zero},
                                         PrimitiveCase{PrimitiveType::Cylinder, "cylinder", {1, 2, 1}, Vector3::zero},
                                         PrimitiveCase{PrimitiveType::Plane, "plane", {10, 0, 10}, Vector3::up},
                                         PrimitiveCase{PrimitiveType::Quad, "quad", {1, 1, 0}, Vector3::back}),
                         [](const testing::TestParamInfo<PrimitiveCase>& shape) {
                           return std::string(shape.param.name);
                         });

TEST(PrimitiveMesh, SharedMeshesAreBuiltOnceAndBuiltOnesAreFresh) {
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::Sphere), PrimitiveMesh::Get(PrimitiveType::Sphere));
  EXPECT_NE(PrimitiveMesh::Build(PrimitiveType::Sphere), PrimitiveMesh::Get(PrimitiveType::Sphere));
  EXPECT_EQ(PrimitiveMesh::Get(PrimitiveType::None), nullptr);
  EXPECT_EQ(PrimitiveMesh::Get(static_cast<PrimitiveType>(99)), nullptr);
}

TEST(Mesh, ACollisionMeshBecomesFlatShadedTrianglesWithoutTheBrokenOnes) {
  CollisionMesh ramp;
  ramp.vertices = {{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 0}};
  ramp.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 7};  // the last names a missing vertex
  const std::shared_ptr<Mesh> mesh = Mesh::FromCollisionMesh(ramp);
  ASSERT_EQ(mesh->Triangles().size(), 6u);
  ASSERT_EQ(mesh->Vertices().size(), 6u);
  // The ramp rises along +z; seen from above and in front its clockwise side faces up and back.
  const Vector3 expected = Vector3{0, 1, -1}.Normalized();
  for (const Vector3& n : mesh->Normals()) {
    EXPECT_NEAR(n.x, expected.x, 1e-5f);
    EXPECT_NEAR(n.y, expected.y, 1e-5f);
    EXPECT_NEAR(n.z, expected.z, 1e-5f);
  }
  const std::uint64_t version = mesh->Version();
  mesh->SetUv({});
  EXPECT_GT(mesh->Version(), version) << "a change tells the renderer to upload again";
}

}  // namespace
}  // namespace engine
