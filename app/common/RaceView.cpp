/*
 * Mirrors the physics world's colliders as separate view objects and sets up the camera, sun and
 * sky around them. Each late update first refreshes or drops the known views, then picks up
 * colliders that entered since the last visited key, then animates the coin effects. A new
 * collider is classified once; it becomes a group of model parts, a stretched primitive, or a
 * remembered entry with no view. The same placing step serves new and old views, so both follow
 * one rule for pose and scale.
 */
#include "app/common/RaceView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "app/common/NameLabelStack.h"
#include "app/common/SkyView.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "race/camera/CameraFollower.h"
#include "race/coins/Coin.h"
#include "race/coins/CoinManager.h"
#include "race/themes/ThemeManager.h"

namespace leaprun_app {

namespace {

const engine::Color skyColor{0.45f, 0.7f, 0.95f, 1.0f};
// Track colours of a scene without a theme.
const engine::Color groundColor{0.55f, 0.6f, 0.7f, 1.0f};
const engine::Color sideLineColor{0.95f, 0.95f, 0.95f, 1.0f};
const engine::Color obstacleColor{0.95f, 0.6f, 0.25f, 1.0f};

// Collider types without a matching primitive give None, which makes `AddShape` leave them
// undrawn.
engine::PrimitiveType ShapeOf(const engine::Collider& collider) {
  if (dynamic_cast<const engine::BoxCollider*>(&collider)) return engine::PrimitiveType::Box;
  if (dynamic_cast<const engine::SphereCollider*>(&collider)) return engine::PrimitiveType::Sphere;
  if (dynamic_cast<const engine::CapsuleCollider*>(&collider)) return engine::PrimitiveType::Capsule;
  return engine::PrimitiveType::None;
}

/// `themed`, or a material of `fallback` of the view's own.
std::shared_ptr<engine::Material> Either(const std::shared_ptr<engine::Material>& themed,
                                         const engine::Color& fallback) {
  // A themed material is handed out shared, so a change to it shows on every piece wearing it. The
  // fallback is a new material per call, so pieces without a theme share nothing.
  return themed ? themed : std::make_shared<engine::Material>(fallback);
}

/// The theme material a plain track box of `kind` is drawn in.
std::shared_ptr<engine::Material> TrackMaterial(PieceKind kind) {
  // Without a theme manager each lookup falls through to the fixed colours. The material is
  // fetched only when a view is made, so a later theme change reaches the track only by altering
  // that same material object.
  const ThemeManager* themes = ThemeManager::instance();
  switch (kind) {
    case PieceKind::Ground:
      return Either(themes ? themes->newGroundMaterial : nullptr, groundColor);
    case PieceKind::SideLine:
      return Either(themes ? themes->newSideLineMaterial : nullptr, sideLineColor);
    case PieceKind::Ridden:
      return Either(themes ? themes->newCapsuleMaterial : nullptr, obstacleColor);
    default:
      // Kinds that are not plain track have no material here; if no model was built for them
      // either, they stay without a view.
      return nullptr;
  }
}

engine::Vector3 Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// The collider's extent in world units: a box's size, a sphere's or capsule's bounding box.
engine::Vector3 WorldSize(const engine::Collider& collider) {
  // The scale is taken without sign, so a mirrored object still gets a positive size.
  const engine::Vector3 scale = Abs(collider.GetTransform()->LossyScale());
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    return engine::Vector3::Scale(box->Size(), scale);
  }
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // 2, 1) gives a diameter of 2 on all three axes.
    const float diameter = 2.0f * sphere->Radius() * std::max({scale.x, scale.y, scale.z});
    return {diameter, diameter, diameter};
  }
  return scale;
}

}  // namespace

void RaceView::LateUpdate() {
  // The loop advances by hand because erasing yields the next iterator; each path must either
  // erase or increment exactly once.
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    engine::Collider* collider = it->second.collider.Get();
    engine::GameObject* view = it->second.view.Get();
    // A collider already marked for destruction counts as gone, so its view is released without
    // waiting for the reference to empty.
    if (!collider || collider->IsDestroyRequested()) {
      if (view) engine::Object::Destroy(view);
      it = shapes_.erase(it);
      continue;
    }
    // Entries without a view are kept on purpose: they mark colliders that were examined and are
    // not drawn.
    if (!view) {
      ++it;
      continue;
    }
    const bool shown = collider->GetGameObject()->ActiveInHierarchy() && collider->Enabled();
    if (view->ActiveSelf() != shown) view->SetActive(shown);
    // A hidden view keeps its old pose; it is placed again in the same update that shows it, so
    // the stale pose is not seen.
    if (shown) Place(it->second, *collider, *view);
    ++it;
  }
  // Runs after the loop because adding inserts into `shapes_`, which may rehash and invalidate the
  // loop's iterator. New views are placed as they are added, so they need no pass of the loop this
  // frame.
  AddEnteredShapes();
  UpdateSparkles();
}

void RaceView::AddEnteredShapes() {
  engine::PhysicsWorld* world = engine::PhysicsWorld::Existing();
  // The visited key belongs to one world, so a different world restarts the visit from 0. Known
  // shapes survive the switch and are weeded out by the loop in `LateUpdate` once their colliders
  // are gone.
  if (world != world_.Get()) {
    world_ = world;
    enteredUpTo_ = 0;
  }
  if (!world) return;
  std::vector<engine::Collider*> entered;
  enteredUpTo_ = world->VisitCollidersAfter(enteredUpTo_, [&](engine::Collider& collider) {
    // Restarting from 0 can report colliders that already have an entry; the id check keeps each
    // to a single view. They are only collected here, and the views are created after the visit
    // and the sort.
    if (!shapes_.contains(collider.GetInstanceID())) entered.push_back(&collider);
  });
  // In the scene's order (objects as they were made, then their components), whatever order they entered in.
  std::sort(entered.begin(), entered.end(), [](const engine::Collider* a, const engine::Collider* b) {
    const engine::InstanceId objectA = a->GetGameObject()->GetInstanceID();
    const engine::InstanceId objectB = b->GetGameObject()->GetInstanceID();
    return objectA != objectB ? objectA < objectB : a->GetInstanceID() < b->GetInstanceID();
  });
  for (engine::Collider* collider : entered) AddShape(collider);
}

engine::GameObject* RaceView::ViewOf(const engine::Collider& collider) const {
  const auto found = shapes_.find(collider.GetInstanceID());
  return found == shapes_.end() ? nullptr : found->second.view.Get();
}

void RaceView::AddShape(engine::Collider* collider) {
  // A collider seen once is remembered even when it is not drawn, so it is not looked at again every frame.
  Shape& shape = shapes_[collider->GetInstanceID()];
  // Set before any early return: an entry with an empty collider reference would be erased by the
  // next `LateUpdate`.
  shape.collider = collider;
  shape.source = collider->GetTransform();
  const PieceKind kind = PieceKindOf(*collider);
  if (kind == PieceKind::Hidden) return;
  const std::string name = collider->GetGameObject()->Name() + " (view)";
  if (kind == PieceKind::Coin) {
    // A coin with a separate visual is followed through that visual, so the view takes over its
    // spin; otherwise the collider's own transform stays the source.
    if (const auto* coin = collider->GetGameObject()->GetComponent<Coin>(); coin && coin->goldTransform.Get()) {
      shape.source = coin->goldTransform;
    }
  }
  engine::Transform* source = shape.source.Get();
  const engine::Vector3 centre =
      kind == PieceKind::Coin ? source->Position() : collider->GetTransform()->TransformPoint(collider->Center());
  std::vector<ModelPart> parts = models_.Build(kind, *collider, WorldSize(*collider), centre, source->Rotation());
  if (!parts.empty()) {
    engine::GameObject* view = engine::GameObject::Create(name);
    for (ModelPart& part : parts) {
      // Each part becomes a child of one root, so moving the root carries the whole model.
      engine::GameObject* mesh = engine::GameObject::Create(name, view->GetTransform());
      mesh->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(part.mesh));
      mesh->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(part.material));
    }
    shape.view = view;
    shape.modelled = true;
  } else {
    std::shared_ptr<engine::Material> material = TrackMaterial(kind);
    const engine::PrimitiveType type = ShapeOf(*collider);
    // Returning here leaves the entry in `shapes_` without a view, so the collider is not examined
    // again.
    if (!material || type == engine::PrimitiveType::None) return;
    engine::GameObject* view = engine::PrimitiveMesh::CreateObject(type, name);
    view->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    shape.view = view;
  }
  // Placed at once, so the view does not spend its first frame at the origin.
  Place(shape, *collider, *shape.view.Get());
}

void RaceView::UpdateSparkles() {
  const CoinManager* coins = CoinManager::instance();
  if (!coins) return;
  for (const auto& effect : coins->coinCollectedParticles) {
    engine::ParticleSystem* system = effect.Get();
    if (!system) continue;
    // Each particle system gets one sparkle, found by identity and reused whenever the effect
    // plays again.
    auto known = std::find_if(sparkles_.begin(), sparkles_.end(),
                              [system](const Sparkle& sparkle) { return sparkle.effect.Get() == system; });
    if (known == sparkles_.end()) {
      Sparkle sparkle;
      sparkle.effect = system;
      // The material belongs to this sparkle alone because its alpha is faded below; a shared one
      // would fade all the effects together.
      sparkle.material = models_.NewSparkleMaterial();
      engine::GameObject* view = engine::GameObject::Create(system->GetGameObject()->Name() + " (view)");
      view->AddComponent<engine::MeshFilter>()->SetSharedMesh(models_.SparkleMesh());
      view->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(sparkle.material);
      view->SetActive(false);
      sparkle.view = view;
      sparkles_.push_back(std::move(sparkle));
      known = std::prev(sparkles_.end());
    }
    engine::GameObject* view = known->view.Get();
    if (!view) continue;
    const float age = system->Time();
    // The age limit also keeps `t` below 1, so the alpha set below stays above zero while the
    // sparkle is shown.
    const bool shown = system->GetGameObject()->ActiveInHierarchy() && system->IsPlaying() && age < sparkleSeconds;
    if (view->ActiveSelf() != shown) view->SetActive(shown);
    if (!shown) continue;
    // At half of `sparkleSeconds`, `t` is 0.5: the scale is 0.8 + 0.8 = 1.6, the turn 60 degrees
    // and the alpha 0.5. Over its whole life the sparkle grows from 0.8 towards 2.4.
    const float t = age / sparkleSeconds;
    const float spread = 0.8f + 1.6f * t;
    view->GetTransform()->SetPositionAndRotation(system->GetTransform()->Position(),
                                                 engine::Quaternion::Euler(0.0f, 0.0f, 120.0f * t));
    view->GetTransform()->SetLocalScale({spread, spread, spread});
    known->material->color.a = 1.0f - t;
  }
}

void RaceView::Place(const Shape& shape, engine::Collider& collider, engine::GameObject& view) {
  engine::Transform* source = shape.source.Get();
  if (!source) return;
  engine::Transform* target = view.GetTransform();
  if (shape.modelled) {
    // A collider's own transform needs the collider's centre offset added; a separate visual is
    // already where the view belongs.
    const bool ownCentre = source == collider.GetTransform();
    target->SetPositionAndRotation(ownCentre ? source->TransformPoint(collider.Center()) : source->Position(),
                                   source->Rotation());
    // Models are built in metres, so they return before the scaling that only stretched primitives
    // need.
    return;
  }
  engine::Quaternion rotation = source->Rotation();
  engine::Vector3 size = WorldSize(collider);
  if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
    // The built-in capsule is 2 high along y with radius 0.5; turn it onto the collider's axis.
    const engine::Vector3 scale = Abs(source->LossyScale());
    const float diameter = 2.0f * capsule->Radius() * std::max(scale.x, scale.z);
    // Halving the height makes up for the mesh being 2 high: radius 0.5 and height 2 at scale 1
    // give a size of (1, 1, 1), the mesh unchanged.
    size = {diameter, capsule->Height() * 0.5f * scale.y, diameter};
    // The turn is multiplied on the right, so it acts in the collider's own frame before its
    // rotation. Direction 0 lays the capsule along x, 2 along z, and any other value leaves it
    // along y.
    if (capsule->Direction() == 0) rotation = rotation * engine::Quaternion::Euler(0.0f, 0.0f, 90.0f);
    if (capsule->Direction() == 2) rotation = rotation * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  }
  target->SetPositionAndRotation(source->TransformPoint(collider.Center()), rotation);
  target->SetLocalScale(size);
}

// The camera and its components are reused when present, but the sun and the view object are
// created on every call, so call this once per built scene.
void DressRaceScene() {
  // The race scene's own main camera carries the race camera; a scene without one gets a camera of ours.
  engine::GameObject* cameraObject = engine::GameObject::FindWithTag("MainCamera");
  if (!cameraObject) {
    cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0.0f, 5.0f, -30.0f});
  }
  if (!cameraObject->GetComponent<CameraFollower>()) cameraObject->AddComponent<CameraFollower>();
  auto* camera = cameraObject->GetComponent<engine::Camera>();
  if (!camera) camera = cameraObject->AddComponent<engine::Camera>();
  // Applies to the scene's own camera as well, replacing its background and clear settings.
  camera->SetBackgroundColor(skyColor);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<engine::Light>();
  engine::GameObject* view = engine::GameObject::Create("Race View");
  view->AddComponent<RaceView>();
  view->AddComponent<SkyView>();
  view->AddComponent<NameLabelStack>();
}

}  // namespace leaprun_app
