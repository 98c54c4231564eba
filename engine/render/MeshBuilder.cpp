/*
 * Collects the vertices and indices of boxes and cylinders, then hands copies to a Mesh, so
 * building can go on afterwards. Solids are split into quads and wedges, and these into triangles,
 * whose winding is settled in one place from the vertex normal. Faces do not share vertices, since
 * a shared corner could hold only one of their normals.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

int MeshBuilder::Add(const Vector3& position, const Vector3& normal, const Vector2& uv) {
  vertices_.push_back(position);
  normals_.push_back(normal);
  uv_.push_back(uv);
  return static_cast<int>(vertices_.size()) - 1;
}

void MeshBuilder::Triangle(int a, int b, int c) {
  const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
  // A triangle without area has no facing to compare and would draw nothing; its vertices stay in
  // the arrays, so indices already handed out remain valid.
  if (face.SqrMagnitude() == 0.0f) return;
  // The cross product points out of the front face. Corners (0,0,0), (1,0,0), (0,1,0) give +z;
  // with a normal of -z the dot product is negative, and swapping two corners turns the face
  // round.
  if (Vector3::Dot(face, normals_[a]) < 0.0f) std::swap(b, c);
  triangles_.insert(triangles_.end(), {a, b, c});
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal) {
  const int ia = Add(a, normal, {0.0f, 0.0f});
  const int ib = Add(b, normal, {1.0f, 0.0f});
  const int ic = Add(c, normal, {1.0f, 1.0f});
  const int id = Add(d, normal, {0.0f, 1.0f});
  Triangle(ia, ib, ic);
  Triangle(ia, ic, id);
}

void MeshBuilder::AddBox(const Vector3& centre, const Vector3& size, const Quaternion& rotation) {
  const Vector3 half = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    return centre + rotation * Vector3{sx * half.x, sy * half.y, sz * half.z};
  };
  // Each face: its outward axis, then its four corners around the edge.
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      Vector3 normal;
      Vector3 corners[4];
      // The same order serves both sides of an axis, although it winds oppositely seen from
      // outside; Triangle corrects that.
      const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
      for (int i = 0; i < 4; ++i) {
        const float u = signs[i][0];
        const float v = signs[i][1];
        if (axis == 0) corners[i] = corner(side, u, v);
        if (axis == 1) corners[i] = corner(u, side, v);
        if (axis == 2) corners[i] = corner(u, v, side);
      }
      if (axis == 0) normal = rotation * Vector3{side, 0.0f, 0.0f};
      if (axis == 1) normal = rotation * Vector3{0.0f, side, 0.0f};
      if (axis == 2) normal = rotation * Vector3{0.0f, 0.0f, side};
      Quad(corners[0], corners[1], corners[2], corners[3], normal);
    }
  }
}

void MeshBuilder::AddCylinder(const Vector3& from, const Vector3& to, float radius, int sides) {
  const Vector3 axis = to - from;
  // Without length there is no direction to turn the ring towards.
  if (axis.SqrMagnitude() == 0.0f || radius <= 0.0f) return;
  sides = std::max(3, sides);
  // Carries the y axis onto the rod, so the circle computed in the xz plane lies across it.
  const Quaternion turn = Quaternion::FromToRotation(Vector3::up, axis.Normalized());
  const Vector3 along = axis.Normalized();
  for (int s = 0; s < sides; ++s) {
    const float a0 = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sides);
    const float a1 = 2.0f * Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(sides);
    const Vector3 r0 = turn * Vector3{std::cos(a0), 0.0f, std::sin(a0)};
    const Vector3 r1 = turn * Vector3{std::cos(a1), 0.0f, std::sin(a1)};
    // The sum of the two edge directions points through the middle of the flat side. With at least
    // three sides they are at most 120 degrees apart, so they cannot cancel out.
    const Vector3 normal = (r0 + r1).Normalized();
    Quad(from + r0 * radius, from + r1 * radius, to + r1 * radius, to + r0 * radius, normal);
    // The end caps, one wedge per side.
    for (const auto& [centre, facing] : {std::pair{from, -1.0f}, std::pair{to, 1.0f}}) {
      // The cap at the start faces back against the axis, the one at the end along it.
      const Vector3 capNormal = along * facing;
      const int c = Add(centre, capNormal, {0.5f, 0.5f});
      const int p0 = Add(centre + r0 * radius, capNormal, {0.5f, 0.5f});
      const int p1 = Add(centre + r1 * radius, capNormal, {0.5f, 0.5f});
      Triangle(c, p0, p1);
    }
  }
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetUv(uv_);
  mesh->SetTriangles(triangles_);
  return mesh;
}

}  // namespace engine
