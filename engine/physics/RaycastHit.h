#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray or shape cast hit. The pointers are valid until the scene changes; keep ObjectRefs across frames.
struct RaycastHit {
  Vector3 point;
  /// The surface normal of the collider at `point`.
  Vector3 normal;
  /// From the ray's origin (or the cast shape's start) along its direction.
  float distance = 0.0f;
  /// The triangle of a mesh collider, else -1.
  int triangleIndex = -1;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// The body's transform, or the collider's when it has no body.
  Transform* transform = nullptr;
};

}  // namespace engine
