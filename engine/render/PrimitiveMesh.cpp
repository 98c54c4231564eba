/*
 * Generates the built-in shapes from three surface pieces: rings turned around the y axis, flat
 * discs and flat grids. Each shape function fills a fresh Builder, whose pieces append vertices
 * and then index them relative to the count they started from, so several pieces can share one
 * mesh. Finish moves the collected arrays into the mesh, which leaves the builder spent. Build
 * makes a new mesh on every call, while Get keeps one per shape for all its callers.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr int kSegments = 24;  // around the y axis
// Must stay even: the capsule splits its rings at kRings / 2, which is the equator only when both
// halves are equal.
constexpr int kRings = 16;     // pole to pole

/// Collects vertices and triangles; every triangle is turned to face along its corners' normals.
struct Builder {
  // The three vertex arrays run in parallel, so Add must push to all of them; triangles holds
  // indices into them, three per triangle.
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Add(const Vector3& position, const Vector3& normal, const Vector2& texture) {
    vertices.push_back(position);
    normals.push_back(normal);
    uv.push_back(texture);
    return static_cast<int>(vertices.size()) - 1;
  }

  // Compares the cross product of two edges with the sum of the corner normals and swaps two
  // corners if they disagree. Callers may therefore pass corners in either winding, but must add
  // the vertices with their normals first.
  void Triangle(int a, int b, int c) {
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (face.SqrMagnitude() == 0.0f) return;  // degenerate at a pole
    const Vector3 normal = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, normal) < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  void QuadStrip(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  /// Rings of `kSegments + 1` vertices (the seam doubled), each given by its height, radius and normal's tilt;
  /// consecutive rings joined.
  void Lathe(const std::vector<std::array<float, 4>>& rings) {  // y, radius, normal y, v
    const int first = static_cast<int>(vertices.size());
    for (const auto& ring : rings) {
      const float normalY = ring[2];
      // The clamp keeps rounding from handing the square root a negative number when normalY is
      // close to 1 or -1.
      const float normalXz = std::sqrt(std::max(0.0f, 1.0f - normalY * normalY));
      // Includes s = kSegments, which repeats the position of s = 0 but with u = 1 instead of 0;
      // without it the last segment would run the texture backwards.
      for (int s = 0; s <= kSegments; ++s) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
        const float cx = std::cos(angle);
        const float cz = std::sin(angle);
        Add({cx * ring[1], ring[0], cz * ring[1]}, Vector3{cx * normalXz, normalY, cz * normalXz}.Normalized(),
            {static_cast<float>(s) / kSegments, ring[3]});
      }
    }
    const int stride = kSegments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
      for (int s = 0; s < kSegments; ++s) {
        // Each ring takes 25 vertices, so in a mesh that starts with it, the first quad joins 0
        // and 1 of the lower ring to 26 and 25 of the next.
        const int a = first + static_cast<int>(r) * stride + s;
        QuadStrip(a, a + 1, a + 1 + stride, a + stride);
      }
    }
  }

  /// A flat disc at height y facing up (normalY 1) or down (-1).
  void Cap(float y, float radius, float normalY) {
    const Vector3 normal{0.0f, normalY, 0.0f};
    // The disc adds its own rim instead of reusing a side's vertices, because the shared positions
    // need different normals for a hard edge.
    const int centre = Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const int first = static_cast<int>(vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
      Add({std::cos(angle) * radius, y, std::sin(angle) * radius}, normal,
          {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int s = 0; s < kSegments; ++s) Triangle(centre, first + s, first + s + 1);
  }

  /// A w x h grid of quads spanning `origin` + [0, 1] `du` + [0, 1] `dv`, facing `normal`.
  void Grid(const Vector3& origin, const Vector3& du, const Vector3& dv, const Vector3& normal, int w, int h) {
    // A w x h grid needs (w + 1) x (h + 1) vertices, so rows are w + 1 apart. Both counts must be
    // at least 1, as they are divisors below.
    const int first = static_cast<int>(vertices.size());
    for (int j = 0; j <= h; ++j) {
      for (int i = 0; i <= w; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(w);
        const float v = static_cast<float>(j) / static_cast<float>(h);
        Add(origin + du * u + dv * v, normal, {u, v});
      }
    }
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const int a = first + j * (w + 1) + i;
        QuadStrip(a, a + 1, a + 1 + (w + 1), a + (w + 1));
      }
    }
  }

  std::shared_ptr<Mesh> Finish() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

std::shared_ptr<Mesh> BuildBox() {
  Builder b;
  const float h = 0.5f;
  // Each face: its normal, and two edge directions whose cross product is the normal (u to the right, v up as seen
  // from outside).
  const std::array<std::array<Vector3, 3>, 6> faces = {{
      {Vector3::back, Vector3::right, Vector3::up},
      {Vector3::forward, Vector3::left, Vector3::up},
      {Vector3::right, Vector3::forward, Vector3::up},
      {Vector3::left, Vector3::back, Vector3::up},
      {Vector3::up, Vector3::right, Vector3::forward},
      {Vector3::down, Vector3::right, Vector3::back},
  }};
  for (const auto& [normal, u, v] : faces) {
    // Steps from the box's centre to the face, then back half an edge both ways to its corner: the
    // first face starts at (-0.5, -0.5, -0.5). Faces share no vertices, which gives 24 in all.
    const Vector3 origin = normal * h - u * h - v * h;
    b.Grid(origin, u * (2.0f * h), v * (2.0f * h), normal, 1, 1);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> BuildSphere() {
  std::vector<std::array<float, 4>> rings;
  for (int r = 0; r <= kRings; ++r) {
    // Runs from -90 to 90 degrees; ring 8 of 16 is the equator, with y 0, radius 0.5 and v 0.5. On
    // a sphere the sine is also the normal's y.
    const float latitude = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(r) / kRings;
    rings.push_back(
        {0.5f * std::sin(latitude), 0.5f * std::cos(latitude), std::sin(latitude), static_cast<float>(r) / kRings});
  }
  Builder b;
  b.Lathe(rings);
  return b.Finish();
}

std::shared_ptr<Mesh> BuildCapsule() {
  const float radius = 0.5f;
  const float halfStraight = 0.5f;  // half of the height 2 less the diameter
  std::vector<std::array<float, 4>> rings;
  auto ring = [&](int r, float offset) {
    const float latitude = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(r) / kRings;
    const float y = radius * std::sin(latitude) + offset;
    // Here v follows the height, not the ring number, so the straight part gets its share of the
    // texture: its ends at y -0.5 and 0.5 get v 0.25 and 0.75.
    rings.push_back({y, radius * std::cos(latitude), std::sin(latitude), (y + 1.0f) * 0.5f});
  };
  // The equator ring comes twice, at the bottom and at the top of the straight part, which joins them.
  for (int r = 0; r <= kRings / 2; ++r) ring(r, -halfStraight);
  for (int r = kRings / 2; r <= kRings; ++r) ring(r, halfStraight);
  Builder b;
  b.Lathe(rings);
  return b.Finish();
}

std::shared_ptr<Mesh> BuildCylinder() {
  Builder b;
  // Two rings with level normals make the side; the caps close it at the same heights.
  b.Lathe({{-1.0f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f}});
  b.Cap(1.0f, 0.5f, 1.0f);
  b.Cap(-1.0f, 0.5f, -1.0f);
  return b.Finish();
}

std::shared_ptr<Mesh> BuildPlane() {
  Builder b;
  b.Grid({-5.0f, 0.0f, -5.0f}, Vector3::right * 10.0f, Vector3::forward * 10.0f, Vector3::up, 10, 10);
  return b.Finish();
}

std::shared_ptr<Mesh> BuildQuad() {
  Builder b;
  b.Grid({-0.5f, -0.5f, 0.0f}, Vector3::right, Vector3::up, Vector3::back, 1, 1);
  return b.Finish();
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Build(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return BuildBox();
    case PrimitiveType::Sphere:
      return BuildSphere();
    case PrimitiveType::Capsule:
      return BuildCapsule();
    case PrimitiveType::Cylinder:
      return BuildCylinder();
    case PrimitiveType::Plane:
      return BuildPlane();
    case PrimitiveType::Quad:
      return BuildQuad();
    case PrimitiveType::None:
      break;
  }
  return nullptr;
}

std::shared_ptr<Mesh> PrimitiveMesh::Get(PrimitiveType type) {
  // One slot for each enumerator, indexed by its value. A new shape needs a larger array, or the
  // range check below returns null for it. The slot of None stays null, since Build returns null
  // for it.
  static std::array<std::shared_ptr<Mesh>, 7> shared;
  const auto index = static_cast<std::size_t>(type);
  if (index >= shared.size()) return nullptr;
  if (!shared[index]) shared[index] = Build(type);
  return shared[index];
}

GameObject* PrimitiveMesh::CreateObject(PrimitiveType type, std::string name, Transform* parent) {
  GameObject* object = GameObject::Create(std::move(name), parent);
  object->AddComponent<MeshFilter>()->SetPrimitive(type);
  // The mesh is shared by all objects of this shape, but the material is new for each, so changing
  // it leaves other objects alone.
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
  return object;
}

}  // namespace engine
