/*
 * Holds the settings that link two bodies and registers the joint with the physics world while it
 * is enabled. Unlike a collider's setters, these do not call the world: they raise the dirty flag,
 * so several changes between two steps lead to one new link.
 */
#include "engine/physics/Joint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() = default;

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  MarkDirty();
}

void Joint::SetAnchor(const Vector3& anchor) {
  anchor_ = anchor;
  MarkDirty();
}

void Joint::SetAxis(const Vector3& axis) {
  axis_ = axis;
  MarkDirty();
}

// Turn autoConfigureConnectedAnchor off for this value to count; otherwise the anchor is computed
// when the link is made.
void Joint::SetConnectedAnchor(const Vector3& anchor) {
  connectedAnchor_ = anchor;
  MarkDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConfigureConnectedAnchor_ = automatic;
  MarkDirty();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  MarkDirty();
}

void Joint::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("connectedBody", connectedBody_);
  visitor.Field("anchor", anchor_);
  visitor.Field("axis", axis_);
  visitor.Field("connectedAnchor", connectedAnchor_);
  visitor.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  visitor.Field("enableCollision", enableCollision_);
}

void Joint::OnEnable() { PhysicsWorld::Current().Register(*this); }

void Joint::OnDisable() {
  if (PhysicsWorld* world = world_.Get()) world->Unregister(*this);
}

}  // namespace engine
