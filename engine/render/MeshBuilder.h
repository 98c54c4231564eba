#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

/// Builds one mesh out of simple solids placed in the mesh's own frame, so that a model of many parts in one material
/// is one draw. Every face is flat-shaded and turned outwards (front faces run clockwise seen from outside).
class MeshBuilder {
 public:
  /// A box of `size` centred on `centre`, turned by `rotation`.
  void AddBox(const Vector3& centre, const Vector3& size, const Quaternion& rotation = Quaternion::identity);
  /// A round rod of `radius` from `from` to `to`, closed at both ends, with `sides` faces around (at least 3).
  void AddCylinder(const Vector3& from, const Vector3& to, float radius, int sides = 10);

  bool Empty() const { return triangles_.empty(); }
  /// The mesh of everything added so far.
  std::shared_ptr<Mesh> Build() const;

 private:
  /// Adds a flat quad with corners in order around its edge, facing along `normal`.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal);
  int Add(const Vector3& position, const Vector3& normal, const Vector2& uv);
  void Triangle(int a, int b, int c);

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<int> triangles_;
};

}  // namespace engine
