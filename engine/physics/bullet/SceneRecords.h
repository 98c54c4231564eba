#pragma once

// The records a PhysicsScene keeps per object. Only the scene and its queries see them.

#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/ShapeBuilder.h"

#include <btBulletDynamicsCommon.h>

#include <optional>

namespace engine {

/// Stored in every Bullet object's user pointer. `collider` is null for a body's own object, whose shape is the
/// compound of the body's solid colliders.
struct ObjectTag {
  SceneBody* body = nullptr;
  SceneCollider* collider = nullptr;
};

struct SceneCollider {
  ColliderKey key = 0;
  ColliderSettings settings;
  BuiltShape shape;
  /// Own Bullet object: every static collider and every trigger attached to a body (it follows the body). Null for a
  /// solid collider of a body, which is part of the body's own shape (a child of its compound, or the shape itself).
  std::unique_ptr<btCollisionObject> object;
  SceneBody* body = nullptr;
  int childIndex = -1;
  btTransform worldPose = btTransform::getIdentity();
  ObjectTag tag;

  bool IsAttachedSolid() const { return body && !settings.isTrigger; }
};

/// Reads back what the scene sets: a kinematic body's target for the step, and nothing else of use.
struct TargetMotionState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform& in) override { pose = in; }
};

struct SceneBody {
  BodyKey key = 0;
  BodySettings settings;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<TargetMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<SceneCollider*> solids;    ///< in compound child order
  std::vector<SceneCollider*> triggers;  ///< own objects that follow the body
  btVector3 force{0, 0, 0};
  btVector3 acceleration{0, 0, 0};
  btVector3 impulse{0, 0, 0};
  btVector3 velocityChange{0, 0, 0};
  btVector3 torque{0, 0, 0};
  btVector3 angularAcceleration{0, 0, 0};
  btVector3 angularImpulse{0, 0, 0};
  btVector3 angularVelocityChange{0, 0, 0};
  std::optional<btTransform> moveTarget;
  btVector3 approachVelocity{0, 0, 0};  ///< linear velocity entering the last step, forces applied
  /// The body's pose when its colliders' poses were last worked out from it; not current after a collider of the
  /// body was attached or moved on it.
  btTransform attachedFrom = btTransform::getIdentity();
  bool attachedCurrent = false;
  ObjectTag tag;

  /// The collider a manifold point's child index names on this body's compound.
  SceneCollider* SolidAt(int index) const {
    if (solids.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(solids.size())) return solids.front();
    return solids[static_cast<size_t>(index)];
  }
};

struct SceneJoint {
  JointKey key = 0;
  HingeSettings settings;
  std::unique_ptr<btHingeConstraint> hinge;
};

inline const ObjectTag* TagOf(const btCollisionObject* object) {
  return static_cast<const ObjectTag*>(object->getUserPointer());
}

}  // namespace engine
