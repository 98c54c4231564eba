#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/bullet/SceneKeys.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct HingeSettings;

/// Links the rigid body on its object to another body (or to a fixed point in the world when `ConnectedBody` is
/// null). The link is made at the next physics step after the joint is enabled or changed, from the bodies' poses
/// at that moment, and needs a Rigidbody on the joint's own object.
class Joint : public Behaviour {
  ENGINE_TYPE(Joint)

  ~Joint() override;

  Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  /// In the object's frame.
  Vector3 Anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  /// In the object's frame; the hinge turns about it.
  Vector3 Axis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  /// In the connected body's frame (the world's without one). With AutoConfigureConnectedAnchor it is computed,
  /// when the link is made, so that both anchors coincide.
  Vector3 ConnectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vector3& anchor);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  /// Whether the two linked bodies still collide with each other.
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  /// connectedBody, anchor, axis, connectedAnchor, autoConfigureConnectedAnchor, enableCollision.
  void Describe(FieldVisitor& visitor) override;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Joint() = default;
  /// The kind-specific part of the link's settings.
  virtual void FillSettings(HingeSettings& settings) const = 0;
  void MarkDirty() { dirty_ = true; }
  JointKey SceneKey() const { return key_; }
  PhysicsWorld* World() const { return world_.Get(); }

 private:
  friend class PhysicsWorld;

  ObjectRef<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::right;
  Vector3 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  bool enableCollision_ = false;

  ObjectRef<PhysicsWorld> world_;
  JointKey key_ = 0;
  BodyKey linkedBody_ = 0;
  BodyKey linkedConnected_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
