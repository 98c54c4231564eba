#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Mesh;
class Transform;

/// The built-in shapes. Sizes: a 1 x 1 x 1 box; a sphere of radius 0.5; a capsule and a cylinder 2 high with radius
/// 0.5 along y; a 10 x 10 plane in x-z facing up; a 1 x 1 quad in x-y facing -z (towards a camera looking along +z).
/// All are centred on the origin.
enum class PrimitiveType { None = 0, Box = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Quad = 6 };

/// Builds and shares the meshes of the built-in shapes.
class PrimitiveMesh {
 public:
  /// The shared mesh of `type` (built once per process; treat it as read-only), null for None.
  static std::shared_ptr<Mesh> Get(PrimitiveType type);
  /// A new mesh of `type` that the caller may change.
  static std::shared_ptr<Mesh> Build(PrimitiveType type);
  /// An object with a mesh filter showing the shape and a mesh renderer with a new white material.
  static GameObject* CreateObject(PrimitiveType type, std::string name, Transform* parent = nullptr);
};

}  // namespace engine
