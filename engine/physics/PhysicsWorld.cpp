/*
 * Keeps a physics scene and the game objects' transforms in agreement: colliders, bodies and
 * joints register here, get keys into the scene, and are found again by those keys. A step pushes
 * changed transforms and joints into the scene, advances it, writes the body poses back and then
 * sends the contact messages, in that order. The sync passes compare against change counts,
 * matrices and poses remembered from the last exchange, so a pose the scene produced is not taken
 * for a move made by game code. Raycasts, casts and overlaps become scene queries whose resulting
 * keys are turned back into components.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BodyFactors.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/KeyedVector.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/SceneQueries.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {

// The engine is remembered beside the world so that a world made under an earlier engine is not
// handed out under the current one.
struct Instance {
  ObjectRef<PhysicsWorld> world;
  const Engine* engine = nullptr;
};

// A function-local static is built on the first call, so it does not depend on the initialization
// order of other globals.
Instance& CurrentInstance() {
  static Instance instance;
  return instance;
}

// Shape sizes need magnitudes: a mirrored scale of (-2, 1, 1) becomes (2, 1, 1).
Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Compares the origin and each basis row by squared distance, which needs no square root. An
// origin 2e-6 away gives 4e-12, above the limit of 1e-12, so the poses count as different.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  constexpr float tolerance = 1e-6f;
  if ((a.getOrigin() - b.getOrigin()).length2() > tolerance * tolerance) return false;
  for (int row = 0; row < 3; ++row) {
    if ((a.getBasis()[row] - b.getBasis()[row]).length2() > tolerance * tolerance) return false;
  }
  return true;
}

// The mask is taken bit for bit, so -1 becomes a mask with all 32 bits set. Triggers are hit when
// the caller asks for Collide, or asks for UseGlobal while the world's own setting allows it;
// other values leave them out.
QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers, bool queriesHitTriggers) {
  QueryFilter filter;
  filter.layerMask = static_cast<uint32_t>(layerMask);
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  return filter;
}

/// The behaviours of `object` whose class overrides `hook` hear the message, in component order, each call
/// contained; behaviours destroyed by an earlier call are skipped.
template <class Call>
void Broadcast(GameObject* object, BehaviourHook hook, std::string_view context, const Call& call) {
  // The cheap hook test comes before the hierarchy test, and an inactive object hears nothing.
  if (!object || !object->ListenedHooks().Has(hook) || !object->ActiveInHierarchy()) return;
  object->ForEachListener(hook, [&](Behaviour& behaviour) { SafeCall(context, [&] { call(behaviour); }); });
}

/// The objects a contact message about `collider` goes to: its own, and its body's when that is another.
std::pair<GameObject*, GameObject*> ContactReceivers(Collider& collider) {
  std::pair<GameObject*, GameObject*> objects{collider.GetGameObject(), nullptr};
  // When the body sits on the collider's own object the second slot stays null, so that object
  // does not get the same message twice.
  if (Rigidbody* body = collider.AttachedRigidbody(); body && body->GetGameObject() != objects.first) {
    objects.second = body->GetGameObject();
  }
  return objects;
}

// One of the three trigger hooks is enough, since the scene asks per collider and not per phase.
bool HearsTriggers(const GameObject* object) {
  if (!object) return false;
  const BehaviourHooks hooks = object->ListenedHooks();
  return hooks.Has(BehaviourHook::TriggerEnter) || hooks.Has(BehaviourHook::TriggerStay) ||
         hooks.Has(BehaviourHook::TriggerExit);
}

}  // namespace

// Holds the scene and the bookkeeping that ties its keys to components. The components are held by
// ObjectRef and can be gone by the time an entry is read, so the loops test Get() before using
// one.
struct PhysicsWorld::Impl {
  struct BodyEntry {
    ObjectRef<Rigidbody> component;
    // The world matrix at the last exchange with the scene; SyncTransforms teleports the body only
    // when the current matrix differs from it.
    Matrix4x4 syncedMatrix;
    std::uint64_t syncedChange = 0;  // the transform's change count when `syncedMatrix` was last seen current
    // The scene pose at the last exchange. WriteBack compares it exactly with the new pose to find
    // the bodies that a step moved.
    btTransform lastPose = btTransform::getIdentity();
    int layer = 0;
    /// The last write back moved the transform from change count `shiftedFrom` to `shiftedTo` and did not turn it.
    /// A move leaves the world matrix's rotation and scale part as it was, so a collider of the object last synced at
    /// `shiftedFrom` still has its scale at `shiftedTo`. Both 0 after a write that turned the body.
    std::uint64_t shiftedFrom = 0;
    std::uint64_t shiftedTo = 0;

    /// Whether the transform's scale at change count `now` is the one it had at `synced`, known without reading it.
    bool ScaleKept(std::uint64_t synced, std::uint64_t now) const {
      // The test against 0 keeps the cleared state from matching. After a plain move from count 7
      // to 8, a collider synced at 7 and now at 8 has kept its scale; one synced at 6 has to read
      // it again.
      return shiftedTo != 0 && synced == shiftedFrom && now == shiftedTo;
    }
  };

  PhysicsScene scene;
  // Built from a reference to `scene`, so it has to stay declared after it: members are
  // constructed in declaration order and destroyed in reverse.
  SceneQueries queries{scene};
  KeyedVector<BodyKey, BodyEntry> bodies;
  /// In the order the colliders entered the world; `colliderIndex` finds them by key.
  KeyedVector<ColliderKey, ObjectRef<Collider>> colliders;
  // Holds the same entries as `colliders`; registering and unregistering a collider must change
  // both, or key lookups and ordered walks would disagree.
  std::unordered_map<ColliderKey, ObjectRef<Collider>> colliderIndex;
  std::vector<ObjectRef<Joint>> joints;
  // True while contact messages are going out. Simulate refuses to run then, as a nested step
  // would overwrite the shared `collision` under a handler that is still reading it.
  bool dispatching = false;
  /// The one solid contact being sent, reused so that sending allocates nothing once its contacts have room.
  Collision collision;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // The scene calls this to learn whether trigger contacts of a collider have a listener on its
  // own object or on its body's. A key that finds no collider answers true, so a failed lookup
  // does not suppress events.
  impl_->scene.SetTriggerHearing([this](ColliderKey key) {
    Collider* collider = ColliderFor(key);
    if (!collider) return true;
    auto [first, second] = ContactReceivers(*collider);
    return HearsTriggers(first) || HearsTriggers(second);
  });
}

// Defaulted here, where Impl is a complete type, because destroying the unique_ptr needs its full
// definition.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the world on first use, and again when the old one was destroyed or belongs to another
// engine. The host object is kept across scene loads, so registered keys stay valid through them.
PhysicsWorld& PhysicsWorld::Current() {
  Instance& instance = CurrentInstance();
  const Engine* engine = &Engine::Current();
  if (!instance.world || instance.engine != engine) {
    GameObject* host = GameObject::Create("PhysicsWorld");
    Object::DontDestroyOnLoad(host);
    PhysicsWorld* world = host->AddComponent<PhysicsWorld>();
    // The frame hook is added here directly; Install ignores a repeated call, so calling it again
    // later does not make the world step twice a frame.
    world->Install();
    instance.world = world;
    instance.engine = engine;
  }
  return *instance.world.Get();
}

// Unlike Current, this does not create a world, which suits teardown code. It returns null with no
// engine, when the stored world belongs to another engine, or when that world has been destroyed.
PhysicsWorld* PhysicsWorld::Existing() {
  if (!Engine::HasCurrent()) return nullptr;
  Instance& instance = CurrentInstance();
  if (instance.engine != &Engine::Current()) return nullptr;
  return instance.world.Get();
}

void PhysicsWorld::Install() {
  if (hooked_) return;
  // The hook captures a reference that can be tested and not `this`, so a callback that runs after
  // the world is gone does nothing.
  ObjectRef<PhysicsWorld> self(this);
  hook_ = Engine::Current().AddFrameHook(FramePhase::Physics, [self] {
    if (PhysicsWorld* world = self.Get()) world->Step();
  });
  hooked_ = true;
}

void PhysicsWorld::OnDestroy() {
  // The engine may be gone before the world during shutdown; then there is no hook list left to
  // remove from.
  if (hooked_ && Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
  hooked_ = false;
}

PhysicsScene& PhysicsWorld::Scene() { return impl_->scene; }

Vector3 PhysicsWorld::Gravity() const { return FromBullet(impl_->scene.Gravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) { impl_->scene.SetGravity(ToBullet(gravity)); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  impl_->scene.IgnoreLayerCollision(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return impl_->scene.Layers().GetIgnoreLayerCollision(layer1, layer2);
}

// ---------------------------------------------------------------------------------------------------------------
// Registration

namespace {

btTransform BodyPoseOf(const Transform& transform) { return ToBullet(transform.Position(), transform.Rotation()); }

}  // namespace

// Turns a collider into what the scene stores: a shape with the scale baked in, and a pose that
// carries only rotation and position. The pose is in world space without a body and in the body's
// frame with one. A given `body` must already have its scene key, as that key is copied into the
// settings.
ColliderSettings PhysicsWorld::ColliderSettingsOf(Collider& collider, Rigidbody* body) {
  Transform* transform = collider.GetTransform();
  Vector3 scale = transform->LossyScale();
  ColliderSettings settings;
  // The shape takes the absolute scale while the centre offset below keeps the sign. With scale
  // (-2, 1, 1) and centre (1, 0, 0) the shape is scaled by 2 and its centre lies at x = -2 in the
  // object's frame.
  settings.shape = collider.MakeShape(Abs(scale));
  settings.isTrigger = collider.isTrigger_;
  settings.layer = collider.GetGameObject()->Layer();
  settings.material.friction = collider.material_.dynamicFriction;
  settings.material.bounciness = collider.material_.bounciness;
  settings.material.frictionCombine = collider.material_.frictionCombine;
  settings.material.bounceCombine = collider.material_.bounceCombine;
  btTransform world(ToBullet(transform->Rotation()), ToBullet(transform->TransformPoint(collider.center_)));
  if (!body) {
    settings.pose = world;
  } else if (body->GetGameObject() == collider.GetGameObject()) {
    // Exact, whatever the body's pose: the collider's frame is the body's, offset by the scaled centre.
    settings.pose = btTransform(btQuaternion::getIdentity(), ToBullet(Vector3::Scale(scale, collider.center_)));
    settings.body = body->key_;
  } else {
    // Expresses the world pose relative to the body. With an unrotated body at x = 10 and the
    // collider's centre at x = 12, the stored offset is x = 2.
    settings.pose = BodyPoseOf(*body->GetTransform()).inverse() * world;
    settings.body = body->key_;
  }
  return settings;
}

// Adds a collider to the scene once; a second call for this world returns at once. The nearest
// registered body is looked up first, since it decides whether the pose is relative or in world
// space.
void PhysicsWorld::Register(Collider& collider) {
  if (collider.key_ && collider.world_.Get() == this) return;
  Rigidbody* body = NearestBody(collider);
  ColliderSettings settings = ColliderSettingsOf(collider, body);
  collider.key_ = impl_->scene.AddCollider(settings);
  collider.world_ = this;
  collider.attached_ = body;
  collider.shapeDirty_ = false;
  collider.syncedLayer_ = settings.layer;
  // Both sets of sync data are filled, because the collider can later switch between following a
  // body on its own object and being tracked by its world matrix.
  collider.syncedMatrix_ = collider.GetTransform()->LocalToWorldMatrix();
  collider.syncedScale_ = collider.GetTransform()->LossyScale();
  collider.syncedMatrixChange_ = collider.GetTransform()->ChangeCount();
  collider.syncedScaleChange_ = collider.syncedMatrixChange_;
  impl_->colliders[collider.key_] = &collider;
  impl_->colliderIndex[collider.key_] = &collider;
}

void PhysicsWorld::Unregister(Collider& collider) {
  // A collider that is not registered, or belongs to another world, is left alone, so a repeated
  // call is harmless.
  if (!collider.key_ || collider.world_.Get() != this) return;
  impl_->scene.RemoveCollider(collider.key_);
  impl_->colliders.Erase(collider.key_);
  impl_->colliderIndex.erase(collider.key_);
  collider.key_ = 0;
  collider.world_.Reset();
  collider.attached_.Reset();
}

BodySettings PhysicsWorld::BodySettingsOf(const Rigidbody& body) {
  BodySettings settings;
  settings.pose = BodyPoseOf(*body.GetTransform());
  settings.mass = body.mass_;
  settings.drag = body.drag_;
  settings.angularDrag = body.angularDrag_;
  settings.useGravity = body.useGravity_;
  settings.kinematic = body.isKinematic_;
  settings.linearFactor = LinearFactor(body.constraints_);
  settings.angularFactor = AngularFactor(body.constraints_);
  // Every mode other than Discrete turns continuous detection on; the scene gets no finer
  // distinction.
  settings.continuous = body.collisionDetectionMode_ != CollisionDetectionMode::Discrete;
  settings.layer = body.GetGameObject()->Layer();
  return settings;
}

// Walks from the collider's own object up to the root and returns the first body that has a key in
// this world. A body not registered here is passed over, so a body higher up can take its place.
// Null means the collider is static.
Rigidbody* PhysicsWorld::NearestBody(const Collider& collider) const {
  for (Transform* t = collider.GetTransform(); t; t = t->Parent()) {
    Rigidbody* candidate = t->GetGameObject()->GetComponent<Rigidbody>();
    if (candidate && candidate->key_ && candidate->world_.Get() == this) return candidate;
  }
  return nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.key_ && body.world_.Get() == this) return;
  BodySettings settings = BodySettingsOf(body);
  BodyKey key = impl_->scene.AddBody(settings);
  // Key and world are set before the collider loop below, because NearestBody accepts a body only
  // when both are in place.
  body.key_ = key;
  body.world_ = this;
  // The velocities kept on the component are handed to the new scene body. Together with the copy
  // made in Unregister, this carries motion over when a body leaves the world and comes back.
  impl_->scene.SetLinearVelocity(key, ToBullet(body.velocity_));
  impl_->scene.SetAngularVelocity(key, ToBullet(body.angularVelocity_));
  Impl::BodyEntry& entry = impl_->bodies[key];
  entry.component = &body;
  entry.syncedMatrix = body.GetTransform()->LocalToWorldMatrix();
  entry.syncedChange = body.GetTransform()->ChangeCount();
  entry.lastPose = settings.pose;
  entry.layer = settings.layer;
  // Colliders already in the world below this body now move with it.
  for (Collider* collider : body.GetGameObject()->GetComponentsInChildren<Collider>(true)) {
    if (!collider->key_ || collider->world_.Get() != this) continue;
    // A collider with another registered body between it and this one stays with that nearer body.
    if (NearestBody(*collider) != &body) continue;
    ColliderSettings colliderSettings = ColliderSettingsOf(*collider, &body);
    // Only the pose is handed over: attaching turns a world or other body's frame into this body's
    // frame, while the scaled shape is unchanged.
    impl_->scene.AttachCollider(collider->key_, key, colliderSettings.pose);
    collider->attached_ = &body;
  }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (!body.key_ || body.world_.Get() != this) return;
  BodyKey key = body.key_;
  // The velocities are read while the key still names a scene body; after RemoveBody they could no
  // longer be fetched.
  body.velocity_ = FromBullet(impl_->scene.LinearVelocity(key));
  body.angularVelocity_ = FromBullet(impl_->scene.AngularVelocity(key));
  impl_->scene.RemoveBody(key);
  impl_->bodies.Erase(key);
  // Cleared before the colliders are reassigned, so that NearestBody skips this body and looks
  // further up.
  body.key_ = 0;
  body.world_.Reset();
  // Its colliders fall to the next body above them, or become static where they are.
  for (auto& [colliderKey, ref] : impl_->colliders) {
    Collider* collider = ref.Get();
    if (!collider || collider->attached_.Get() != &body) continue;
    Rigidbody* nearest = NearestBody(*collider);
    ColliderSettings settings = ColliderSettingsOf(*collider, nearest);
    // Key 0 stands for no body, and `settings.pose` is then the world pose, so the collider stays
    // where it is.
    impl_->scene.AttachCollider(colliderKey, nearest ? nearest->key_ : 0, settings.pose);
    collider->attached_ = nearest;
  }
}

// Records the current transform and scene pose as already agreed. Without it, the next
// SyncTransforms would see the changed matrix and teleport the body, and WriteBack would see a
// changed pose. A body with no entry is ignored.
void PhysicsWorld::NoteBodyMoved(Rigidbody& body) {
  Impl::BodyEntry* entry = impl_->bodies.Find(body.key_);
  if (!entry) return;
  entry->syncedMatrix = body.GetTransform()->LocalToWorldMatrix();
  entry->syncedChange = body.GetTransform()->ChangeCount();
  entry->lastPose = impl_->scene.BodyPose(body.key_);
}

// Only queues the joint. The constraint is built by SyncJoints in the next step, so a joint may
// register before the bodies it links.
void PhysicsWorld::Register(Joint& joint) {
  if (joint.world_.Get() == this) return;
  joint.world_ = this;
  joint.dirty_ = true;
  impl_->joints.emplace_back(&joint);
}

void PhysicsWorld::Unregister(Joint& joint) {
  if (joint.world_.Get() != this) return;
  // The key is still 0 when the joint was queued but not yet built, and there is nothing to take
  // out of the scene.
  if (joint.key_) impl_->scene.RemoveJoint(joint.key_);
  joint.key_ = 0;
  joint.linkedBody_ = joint.linkedConnected_ = 0;
  joint.world_.Reset();
  std::erase_if(impl_->joints, [&joint](const ObjectRef<Joint>& ref) { return ref.Get() == &joint || !ref; });
}

// ---------------------------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncTransforms() {
  // A transform whose change count is the one seen at the last sync has not moved since: its matrix is not compared.
  PhysicsScene& scene = impl_->scene;
  // Bodies go first, so that the poses they get from moved transforms are in the scene before the
  // collider offsets are worked out.
  for (auto& [key, entry] : impl_->bodies) {
    Rigidbody* body = entry.component.Get();
    if (!body) continue;
    Transform* transform = body->GetTransform();
    if (const std::uint64_t change = transform->ChangeCount(); change != entry.syncedChange) {
      const Matrix4x4& matrix = transform->LocalToWorldMatrix();
      // The change count may rise while the matrix ends up equal, as when a value is set to what
      // it already was. Then only the count is updated and the body is not teleported.
      if (!(matrix == entry.syncedMatrix)) {
        btTransform pose = BodyPoseOf(*transform);
        scene.TeleportBody(key, pose);
        entry.syncedMatrix = matrix;
        // Set along with the matrix, so WriteBack does not take the teleport itself for movement
        // made by the step.
        entry.lastPose = pose;
      }
      entry.syncedChange = change;
    }
    int layer = body->GetGameObject()->Layer();
    if (layer != entry.layer) {
      scene.SetBodyLayer(key, layer);
      entry.layer = layer;
    }
  }
  for (auto& [key, ref] : impl_->colliders) {
    Collider* collider = ref.Get();
    if (!collider) continue;
    Transform* transform = collider->GetTransform();
    int layer = collider->GetGameObject()->Layer();
    if (layer != collider->syncedLayer_) {
      scene.SetColliderLayer(key, layer);
      collider->syncedLayer_ = layer;
    }
    const std::uint64_t change = transform->ChangeCount();
    Rigidbody* body = collider->attached_.Get();
    // A collider on its body's object is tracked by scale alone, any other by its whole world
    // matrix. Each kind has its own change count on the collider, and a dirty shape bypasses the
    // early exits of both.
    if (body && body->GetGameObject() == collider->GetGameObject()) {
      // Moves with its body; only a change of scale or shape matters.
      if (!collider->shapeDirty_ && change == collider->syncedScaleChange_) continue;
      // WriteBack raises the change count of each body it moves. When that was a pure move the
      // scale is known to be unchanged, and the costlier LossyScale is not read.
      if (const Impl::BodyEntry* entry = impl_->bodies.Find(body->key_);
          !collider->shapeDirty_ && entry && entry->ScaleKept(collider->syncedScaleChange_, change)) {
        collider->syncedScaleChange_ = change;
        continue;
      }
      Vector3 scale = transform->LossyScale();
      collider->syncedScaleChange_ = change;
      if (!collider->shapeDirty_ && scale == collider->syncedScale_) continue;
      collider->syncedScale_ = scale;
    } else {
      // Covers static colliders and those on a child of the body's object. For a child, the world
      // matrix also changes when only the body moved, which the pose test further down absorbs.
      if (!collider->shapeDirty_ && change == collider->syncedMatrixChange_) continue;
      const Matrix4x4& matrix = transform->LocalToWorldMatrix();
      collider->syncedMatrixChange_ = change;
      if (!collider->shapeDirty_ && matrix == collider->syncedMatrix_) continue;
      collider->syncedMatrix_ = matrix;
    }
    collider->shapeDirty_ = false;
    ColliderSettings settings = ColliderSettingsOf(*collider, body);
    scene.SetColliderShape(key, settings.shape);
    // For a child carried along by its body, the recomputed offset differs from the stored one
    // only by rounding. The tolerance keeps such noise from being written to the scene as a new
    // pose.
    if (!NearlyEqual(settings.pose, scene.GetColliderSettings(key).pose)) scene.SetColliderPose(key, settings.pose);
  }
}

// Pushes a changed shape, offset, material and trigger flag at once instead of waiting for the
// next sync. An unregistered collider needs nothing, since Register reads all of these afresh.
void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (!collider.key_ || collider.world_.Get() != this) return;
  // The shape is rebuilt right here, so the next sync need not do it again.
  collider.shapeDirty_ = false;
  ColliderSettings settings = ColliderSettingsOf(collider, collider.attached_.Get());
  impl_->scene.SetColliderShape(collider.key_, settings.shape);
  if (!NearlyEqual(settings.pose, impl_->scene.GetColliderSettings(collider.key_).pose)) {
    impl_->scene.SetColliderPose(collider.key_, settings.pose);
  }
  impl_->scene.SetColliderMaterial(collider.key_, settings.material);
  impl_->scene.SetColliderTrigger(collider.key_, settings.isTrigger);
}

// Builds, rebuilds or drops joints so that they match the bodies now in the world. A joint is
// remade when it is dirty, when either body's key has changed, or when the scene no longer has it
// and its bodies are ready.
void PhysicsWorld::SyncJoints() {
  PhysicsScene& scene = impl_->scene;
  // Dead references are dropped first; the loop uses each joint without a null test.
  std::erase_if(impl_->joints, [](const ObjectRef<Joint>& ref) { return !ref; });
  for (auto& ref : impl_->joints) {
    Joint* joint = ref.Get();
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    BodyKey bodyKey = own && own->world_.Get() == this ? own->key_ : 0;
    Rigidbody* other = joint->connectedBody_.Get();
    BodyKey connectedKey = other && other->world_.Get() == this ? other->key_ : 0;
    // The joint's own body is required. A connected body is optional, but once one is named it
    // must be in this world too; with none, `connectedKey` is 0 and the joint still counts as
    // ready.
    bool ready = bodyKey && (!other || connectedKey);
    bool linked = joint->key_ && scene.HasJoint(joint->key_);
    if (!joint->dirty_ && linked && bodyKey == joint->linkedBody_ && connectedKey == joint->linkedConnected_) continue;
    // Still waiting for a body. Leaving here keeps the warning below from being repeated on every
    // step, while the joint is picked up as soon as its bodies are ready.
    if (!joint->dirty_ && !linked && !ready) continue;
    // The old constraint goes before a new one is made, including when a body has left and no new
    // one can be built.
    if (linked) scene.RemoveJoint(joint->key_);
    joint->key_ = 0;
    joint->linkedBody_ = joint->linkedConnected_ = 0;
    if (!ready) {
      if (!own) Log::Warning("{} on '{}' needs a Rigidbody on its object", joint->TypeName(), joint->Name());
      // Clearing the flag without a key parks the joint: later passes retry it only once it is
      // ready or marked dirty again.
      joint->dirty_ = false;
      continue;
    }
    HingeSettings settings;
    settings.body = bodyKey;
    settings.connected = connectedKey;
    // Anchors are points of the objects' local frames, scale included; the scene takes them in the bodies' frames.
    Vector3 ownScale = own->GetTransform()->LossyScale();
    Vector3 otherScale = other ? other->GetTransform()->LossyScale() : Vector3::one;
    settings.anchor = ToBullet(Vector3::Scale(ownScale, joint->anchor_));
    settings.axis = ToBullet(joint->axis_);
    settings.connectedAnchor = ToBullet(Vector3::Scale(otherScale, joint->connectedAnchor_));
    settings.autoConfigureConnectedAnchor = joint->autoConfigureConnectedAnchor_;
    settings.enableCollision = joint->enableCollision_;
    joint->FillSettings(settings);
    joint->key_ = scene.AddHinge(settings);
    joint->linkedBody_ = bodyKey;
    joint->linkedConnected_ = connectedKey;
    joint->dirty_ = false;
    // The scene chose the connected anchor in the body's frame, so it is divided by the scale to
    // become a local point. At scale 2 a scene value of 3 is stored as 1.5; a zero scale keeps the
    // value to avoid dividing by zero. With no connected body the scale is one.
    if (joint->autoConfigureConnectedAnchor_) {
      Vector3 anchor = FromBullet(scene.HingeConnectedAnchor(joint->key_));
      auto unscale = [](float v, float s) { return s != 0.0f ? v / s : v; };
      joint->connectedAnchor_ =
          Vector3(unscale(anchor.x, otherScale.x), unscale(anchor.y, otherScale.y), unscale(anchor.z, otherScale.z));
    }
  }
}

// Copies the poses a step produced to the transforms, and records the result as synced so that the
// next SyncTransforms does not send it back as a teleport.
void PhysicsWorld::WriteBack() {
  PhysicsScene& scene = impl_->scene;
  for (auto& [key, entry] : impl_->bodies) {
    Rigidbody* body = entry.component.Get();
    if (!body) continue;
    btTransform pose = scene.BodyPose(key);
    bool turned = !(pose.getBasis() == entry.lastPose.getBasis());
    // An exact comparison: a body at rest keeps the same pose, and its transform and change count
    // are left untouched.
    if (!turned && pose.getOrigin() == entry.lastPose.getOrigin()) continue;
    Transform* transform = body->GetTransform();
    const std::uint64_t before = transform->ChangeCount();
    if (turned) {
      transform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    } else {
      // Rotation is not written when the basis is the same, which avoids rounding from the matrix
      // to quaternion conversion and allows the scale shortcut below.
      transform->SetPosition(FromBullet(pose.getOrigin()));
    }
    entry.lastPose = pose;
    entry.syncedMatrix = transform->LocalToWorldMatrix();
    entry.syncedChange = transform->ChangeCount();
    // One change exactly: the move itself, with nothing else set from inside it.
    const bool shifted = !turned && entry.syncedChange == before + 1;
    entry.shiftedFrom = shifted ? before : 0;
    entry.shiftedTo = shifted ? entry.syncedChange : 0;
  }
}

// The per-frame entry from the engine hook. With automatic simulation off, time advances only
// through direct calls to Simulate.
void PhysicsWorld::Step() {
  if (!autoSimulation_) return;
  Simulate(Time::FixedDeltaTime());
}

// Runs one step of the given length. Transforms are synced before joints, because anchors are
// placed in the bodies' frames, and the write back comes before dispatch, so handlers see the
// objects where the step left them.
void PhysicsWorld::Simulate(float seconds) {
  if (impl_->dispatching) {
    Log::Error("Physics.Simulate cannot be called from a contact message");
    return;
  }
  SyncTransforms();
  SyncJoints();
  std::vector<ContactEvent> events = impl_->scene.Step(seconds);
  WriteBack();
  impl_->dispatching = true;
  Dispatch(events);
  impl_->dispatching = false;
}

// Returns null both for a key no longer in the index and for an entry whose component is gone, so
// callers need a single test.
Collider* PhysicsWorld::ColliderFor(ColliderKey key) const {
  auto it = impl_->colliderIndex.find(key);
  return it == impl_->colliderIndex.end() ? nullptr : it->second.Get();
}

// Visits the colliders whose place comes after `after` and returns the last key reached, or
// `after` itself when there were none. A caller can pass the result back in to continue with later
// additions.
ColliderKey PhysicsWorld::VisitCollidersAfter(ColliderKey after, const std::function<void(Collider&)>& visit) const {
  // Looked up afresh after each visit: a visit may add colliders to the world (they are visited too) or take some out.
  while (auto* entry = impl_->colliders.After(after)) {
    // The key is copied before the visit, since `entry` may dangle once the callback has added or
    // removed colliders.
    after = entry->key;
    if (Collider* collider = entry->value.Get()) visit(*collider);
  }
  return after;
}

namespace {

struct Message {
  BehaviourHook hook;
  std::string_view context;
};

// Pairs each phase with its hook and the name passed to SafeCall as context. Exit leaves the
// switch and shares the final return, so every path yields a message.
Message MessageFor(bool trigger, ContactPhase phase) {
  switch (phase) {
    case ContactPhase::Enter:
      return trigger ? Message{BehaviourHook::TriggerEnter, "OnTriggerEnter"}
                     : Message{BehaviourHook::CollisionEnter, "OnCollisionEnter"};
    case ContactPhase::Stay:
      return trigger ? Message{BehaviourHook::TriggerStay, "OnTriggerStay"}
                     : Message{BehaviourHook::CollisionStay, "OnCollisionStay"};
    case ContactPhase::Exit:
      break;
  }
  return trigger ? Message{BehaviourHook::TriggerExit, "OnTriggerExit"}
                 : Message{BehaviourHook::CollisionExit, "OnCollisionExit"};
}

bool Listens(const GameObject* object, BehaviourHook hook) { return object && object->ListenedHooks().Has(hook); }

}  // namespace

// Sends each event twice, once from each collider's side, to the objects ContactReceivers names.
// Keys are resolved again for each side, because a handler may have removed a collider.
void PhysicsWorld::Dispatch(const std::vector<ContactEvent>& events) {
  PhysicsScene& scene = impl_->scene;
  // The velocity of the attached body, or zero for a collider that has none.
  auto velocityOf = [&scene](Collider* collider) {
    Rigidbody* body = collider->attached_.Get();
    return body && body->key_ ? FromBullet(scene.LinearVelocity(body->key_)) : Vector3::zero;
  };

  for (const ContactEvent& event : events) {
    const Message message = MessageFor(event.trigger, event.phase);
    for (int side = 0; side < 2; ++side) {
      // Either collider may have left the world in an earlier message of this step.
      Collider* self = ColliderFor(side == 0 ? event.a : event.b);
      Collider* other = ColliderFor(side == 0 ? event.b : event.a);
      // With one collider gone the other side cannot be told about it either, so the whole event
      // ends here and not just this side.
      if (!self || !other) break;
      auto [first, second] = ContactReceivers(*self);
      // Nothing is built for a side that nobody on either receiving object listens to.
      if (!Listens(first, message.hook) && !Listens(second, message.hook)) continue;
      if (event.trigger) {
        auto call = [phase = event.phase, other](Behaviour& behaviour) {
          if (phase == ContactPhase::Enter) behaviour.OnTriggerEnter(other);
          if (phase == ContactPhase::Stay) behaviour.OnTriggerStay(other);
          if (phase == ContactPhase::Exit) behaviour.OnTriggerExit(other);
        };
        Broadcast(first, message.hook, message.context, call);
        Broadcast(second, message.hook, message.context, call);
        continue;
      }
      Collision& collision = impl_->collision;
      // The shared object is refilled for each side, so a handler that wants to keep the values
      // has to copy them.
      collision.collider = other;
      collision.rigidbody = other->attached_.Get();
      collision.gameObject = other->GetGameObject();
      collision.transform = collision.rigidbody ? collision.rigidbody->GetTransform() : other->GetTransform();
      // Used for an Exit, and whenever the scene has no contact for the pair. These are the body
      // velocities after the step; a found contact replaces them with its own value.
      collision.relativeVelocity = velocityOf(self) - velocityOf(other);
      collision.contacts.clear();
      if (event.phase != ContactPhase::Exit) {
        if (const SceneContact* contact = scene.Contact(self->key_, other->key_)) {
          // The scene stores one contact per pair, oriented from its `a`. When this side is the
          // other collider, the normal and relative velocity are negated: a stored normal of (0,
          // 1, 0) is reported as (0, -1, 0).
          float sign = contact->a == self->key_ ? 1.0f : -1.0f;
          collision.relativeVelocity = FromBullet(contact->relativeVelocity * sign);
          for (const SceneContactPoint& point : contact->points) {
            collision.contacts.push_back(
                {FromBullet(point.point), FromBullet(point.normal * sign), self, other, point.separation});
          }
        }
      }
      auto call = [phase = event.phase, &collision](Behaviour& behaviour) {
        if (phase == ContactPhase::Enter) behaviour.OnCollisionEnter(collision);
        if (phase == ContactPhase::Stay) behaviour.OnCollisionStay(collision);
        if (phase == ContactPhase::Exit) behaviour.OnCollisionExit(collision);
      };
      Broadcast(first, message.hook, message.context, call);
      Broadcast(second, message.hook, message.context, call);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

namespace {

// Fills a hit from the scene's result. The transform is the body's when there is one, else the
// collider's, so a hit on a child collider reports the moving object; a null collider leaves all
// three references null.
RaycastHit ToHit(const SceneHit& sceneHit, Collider* collider) {
  RaycastHit hit;
  hit.point = FromBullet(sceneHit.point);
  hit.normal = FromBullet(sceneHit.normal);
  hit.distance = sceneHit.distance;
  hit.triangleIndex = sceneHit.triangleIndex;
  hit.collider = collider;
  hit.rigidbody = collider ? collider->AttachedRigidbody() : nullptr;
  hit.transform = hit.rigidbody ? hit.rigidbody->GetTransform() : (collider ? collider->GetTransform() : nullptr);
  return hit;
}

}  // namespace

// Queries do not sync transforms first, so an object moved through its transform since the last
// sync is still found at its old place. On a miss `hit` is left untouched, and it may be null when
// only the answer matters.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
  SceneHit sceneHit;
  QueryFilter filter = MakeFilter(layerMask, triggers, queriesHitTriggers_);
  if (!impl_->queries.Raycast(ToBullet(origin), ToBullet(direction), maxDistance, filter, &sceneHit)) return false;
  if (hit) *hit = ToHit(sceneHit, ColliderFor(sceneHit.collider));
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  QueryFilter filter = MakeFilter(layerMask, triggers, queriesHitTriggers_);
  for (const SceneHit& sceneHit :
       impl_->queries.RaycastAll(ToBullet(origin), ToBullet(direction), maxDistance, filter)) {
    hits.push_back(ToHit(sceneHit, ColliderFor(sceneHit.collider)));
  }
  return hits;
}

// Shared by the sphere, box and capsule casts. With `all` given it collects every hit and replaces
// the list's old contents; otherwise it runs the single-hit query.
bool PhysicsWorld::ShapeCast(const ShapeDesc& shape, const btTransform& start, const Vector3& direction,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                             std::vector<RaycastHit>* all) {
  QueryFilter filter = MakeFilter(layerMask, triggers, queriesHitTriggers_);
  if (all) {
    all->clear();
    for (const SceneHit& sceneHit : impl_->queries.CastAll(shape, start, ToBullet(direction), maxDistance, filter)) {
      all->push_back(ToHit(sceneHit, ColliderFor(sceneHit.collider)));
    }
    // The single result is the first of the list in the order the query returned it, and stays
    // untouched when the list is empty.
    if (hit && !all->empty()) *hit = all->front();
    return !all->empty();
  }
  SceneHit sceneHit;
  if (!impl_->queries.Cast(shape, start, ToBullet(direction), maxDistance, filter, &sceneHit)) return false;
  if (hit) *hit = ToHit(sceneHit, ColliderFor(sceneHit.collider));
  return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                              std::vector<RaycastHit>* all) {
  // A sphere looks the same however it is turned, so the identity rotation is enough.
  return ShapeCast(ShapeDesc::Sphere(radius), btTransform(btQuaternion::getIdentity(), ToBullet(origin)), direction,
                   maxDistance, layerMask, triggers, hit, all);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           const Quaternion& orientation, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit, std::vector<RaycastHit>* all) {
  return ShapeCast(ShapeDesc::Box(ToBullet(halfExtents)), ToBullet(center, orientation), direction, maxDistance,
                   layerMask, triggers, hit, all);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                               std::vector<RaycastHit>* all) {
  btVector3 p0 = ToBullet(point1), p1 = ToBullet(point2);
  // Shape and pose are both derived from the same two points, so both helpers must get the same
  // pair in the same order.
  return ShapeCast(SceneQueries::CapsuleBetween(p0, p1, radius), SceneQueries::CapsulePose(p0, p1), direction,
                   maxDistance, layerMask, triggers, hit, all);
}

// Shared by the overlap queries; a key that no longer leads to a live collider is dropped, so the
// returned list holds no null pointers.
std::vector<Collider*> PhysicsWorld::Overlap(const ShapeDesc& shape, const btTransform& pose, int layerMask,
                                             QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  QueryFilter filter = MakeFilter(layerMask, triggers, queriesHitTriggers_);
  for (ColliderKey key : impl_->queries.Overlap(shape, pose, filter)) {
    if (Collider* collider = ColliderFor(key)) found.push_back(collider);
  }
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  return Overlap(ShapeDesc::Sphere(radius), btTransform(btQuaternion::getIdentity(), ToBullet(position)), layerMask,
                 triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, int layerMask,
                                                QueryTriggerInteraction triggers) {
  // As in BoxCast, the box is given by half extents: (1, 1, 1) covers a cube with sides of 2.
  return Overlap(ShapeDesc::Box(ToBullet(halfExtents)), ToBullet(center, orientation), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                    int layerMask, QueryTriggerInteraction triggers) {
  btVector3 p0 = ToBullet(point0), p1 = ToBullet(point1);
  return Overlap(SceneQueries::CapsuleBetween(p0, p1, radius), SceneQueries::CapsulePose(p0, p1), layerMask, triggers);
}

}  // namespace engine
