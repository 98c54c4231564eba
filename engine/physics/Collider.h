#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/bullet/SceneKeys.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ShapeDesc;

/// A shape that takes part in physics: collisions, triggers and queries. Without a rigid body on its object or
/// above it the collider is static (moving its transform moves it in the world at the next physics step);
/// otherwise it moves with the nearest such body.
///
/// A collider is in the world while it is enabled and its object active. Disabling or destroying it removes it at
/// once, without exit messages for the pairs it was part of.
class Collider : public Behaviour {
  ENGINE_TYPE(Collider)

  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);

  /// A copy of the material assigned last (the default material until then).
  const PhysicMaterial& SharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicMaterial& material);

  /// The body this collider moves with, or null for a static collider (also while not in the world).
  Rigidbody* AttachedRigidbody() const;

  /// In the collider's local frame, before the object's scale.
  Vector3 Center() const { return center_; }
  void SetCenter(const Vector3& center);

  /// isTrigger, center, material.
  void Describe(FieldVisitor& visitor) override;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider() = default;

  /// The shape in world units for an object of scale `absScale` (the absolute lossy scale).
  virtual ShapeDesc MakeShape(const Vector3& absScale) const = 0;
  /// Call after any change of the shape's parameters; the simulation follows at once.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;

  Vector3 center_;
  bool isTrigger_ = false;
  PhysicMaterial material_;

  // Kept by the world that holds this collider.
  ObjectRef<PhysicsWorld> world_;
  ColliderKey key_ = 0;
  ObjectRef<Rigidbody> attached_;
  bool shapeDirty_ = false;
  int syncedLayer_ = 0;
  Matrix4x4 syncedMatrix_;
  Vector3 syncedScale_;
  // The transform's change counts at which the two values above were last seen current.
  std::uint64_t syncedMatrixChange_ = 0;
  std::uint64_t syncedScaleChange_ = 0;
};

}  // namespace engine
