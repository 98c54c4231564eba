/*
 * Contract for a scene object that receives pointer presses, releases and clicks at a 3D point,
 * and whose pressed state callers can read and set.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace Corvane::Core {
/// A clickable 2D physics object (not a module).
class IPhysics2DClick {
 public:
  // Virtual, so that deleting through this interface runs the implementer's destructor.
  virtual ~IPhysics2DClick() = default;

  virtual bool IsPointerDown() const = 0;
  virtual void SetIsPointerDown(bool down) = 0;
  virtual void OnClick(engine::Vector3 point) = 0;
  virtual void OnPointerDown(engine::Vector3 point) = 0;
  virtual void OnPointerUp(engine::Vector3 point) = 0;
  virtual engine::GameObject* gameObject() const = 0;
};
}  // namespace Corvane::Core
