#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A solid contact as one side receives it in OnCollisionEnter / Stay / Exit. Everything here names the other
/// side. Valid only during the call; keep ObjectRefs, not these pointers.
struct Collision {
  Collider* collider = nullptr;
  /// The other collider's body, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  /// The other body's transform, or the other collider's when it has no body.
  Transform* transform = nullptr;
  /// This side's body velocity minus the other side's, in metres per second, as they met (before the contact was
  /// resolved); on exit, as they are now.
  Vector3 relativeVelocity;
  /// Empty on exit.
  std::vector<ContactPoint> contacts;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  /// The contact at `index`; a default point when out of range.
  ContactPoint GetContact(int index) const {
    if (index < 0 || index >= ContactCount()) return {};
    return contacts[static_cast<size_t>(index)];
  }
};

}  // namespace engine
