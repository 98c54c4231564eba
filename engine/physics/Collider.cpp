/*
 * Keeps the physics world informed about a collider. Enabling registers it with the current world,
 * disabling takes it out of the world held in world_, and the setters report changes to that same
 * world. Outside a world they just store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/ShapeDesc.h"

namespace engine {

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  if (PhysicsWorld* world = world_.Get()) world->ColliderChanged(*this);
}

void Collider::SetSharedMaterial(const PhysicMaterial& material) {
  material_ = material;
  if (PhysicsWorld* world = world_.Get()) world->ColliderChanged(*this);
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  // Set before the call, so that ColliderChanged already finds the flag raised.
  shapeDirty_ = true;
  if (PhysicsWorld* world = world_.Get()) world->ColliderChanged(*this);
}

void Collider::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("isTrigger", isTrigger_);
  visitor.Field("center", center_);
  visitor.Field("material", material_);
}

// Outside a world the answer is null, even if attached_ still refers to a body.
Rigidbody* Collider::AttachedRigidbody() const { return world_ ? attached_.Get() : nullptr; }

void Collider::OnEnable() { PhysicsWorld::Current().Register(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = world_.Get()) world->Unregister(*this);
}

}  // namespace engine
