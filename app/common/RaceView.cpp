#include "app/common/RaceView.h"

#include <algorithm>
#include <cmath>

#include "app/common/NameLabelStack.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "race/camera/CameraFollower.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/MovingPlatform.h"
#include "race/pieces/PlatformBase.h"
#include "race/racer/Controller.h"
#include "race/themes/ThemeManager.h"

namespace leaprun_app {

namespace {

/// Pieces narrower than this along the run stand out from the ground: hurdles, steps, walls, gates (m).
constexpr float narrowPieceWidth = 1.5f;
const engine::Color skyColor{0.45f, 0.7f, 0.95f, 1.0f};
// Track colours of a scene without a theme.
const engine::Color groundColor{0.55f, 0.6f, 0.7f, 1.0f};
const engine::Color sideLineColor{0.95f, 0.95f, 0.95f, 1.0f};
const engine::Color obstacleColor{0.95f, 0.6f, 0.25f, 1.0f};

engine::PrimitiveType ShapeOf(const engine::Collider& collider) {
  if (dynamic_cast<const engine::BoxCollider*>(&collider)) return engine::PrimitiveType::Box;
  if (dynamic_cast<const engine::SphereCollider*>(&collider)) return engine::PrimitiveType::Sphere;
  if (dynamic_cast<const engine::CapsuleCollider*>(&collider)) return engine::PrimitiveType::Capsule;
  return engine::PrimitiveType::None;
}

/// `themed`, or a material of `fallback` of the view's own.
std::shared_ptr<engine::Material> Either(const std::shared_ptr<engine::Material>& themed,
                                         const engine::Color& fallback) {
  return themed ? themed : std::make_shared<engine::Material>(fallback);
}

engine::Vector3 Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

void RaceView::LateUpdate() {
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    engine::Collider* collider = it->second.collider.Get();
    engine::GameObject* view = it->second.view.Get();
    if (!collider || collider->IsDestroyRequested()) {
      if (view) engine::Object::Destroy(view);
      it = shapes_.erase(it);
      continue;
    }
    if (!view) {
      ++it;
      continue;
    }
    const bool shown = collider->GetGameObject()->ActiveInHierarchy() && collider->Enabled();
    if (view->ActiveSelf() != shown) view->SetActive(shown);
    if (shown) Place(*collider, *view);
    ++it;
  }
  for (engine::Collider* collider : engine::Engine::Current().FindObjectsOfType<engine::Collider>()) {
    if (!shapes_.contains(collider->GetInstanceID())) AddShape(collider);
  }
}

engine::GameObject* RaceView::ViewOf(const engine::Collider& collider) const {
  const auto found = shapes_.find(collider.GetInstanceID());
  return found == shapes_.end() ? nullptr : found->second.view.Get();
}

std::shared_ptr<engine::Material> RaceView::MaterialOf(engine::Collider& collider) {
  engine::GameObject* piece = collider.GetGameObject();
  if (piece->GetComponent<Controller>()) return nullptr;
  const ThemeManager* themes = ThemeManager::instance();
  const bool ridden = piece->GetComponent<PlatformBase>() || piece->GetComponent<MovingPlatform>() ||
                      piece->GetComponent<FlipPlatform>();
  if (ridden) return Either(themes ? themes->newCapsuleMaterial : nullptr, obstacleColor);
  if (collider.IsTrigger()) return nullptr;
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
  const float width = box ? std::fabs(box->Size().x * collider.GetTransform()->LossyScale().x) : narrowPieceWidth;
  if (width < narrowPieceWidth) return Either(themes ? themes->newSideLineMaterial : nullptr, sideLineColor);
  return Either(themes ? themes->newGroundMaterial : nullptr, groundColor);
}

void RaceView::AddShape(engine::Collider* collider) {
  // A collider seen once is remembered even when it is not drawn, so it is not looked at again every frame.
  Shape& shape = shapes_[collider->GetInstanceID()];
  shape.collider = collider;
  const engine::PrimitiveType type = ShapeOf(*collider);
  std::shared_ptr<engine::Material> material = type == engine::PrimitiveType::None ? nullptr : MaterialOf(*collider);
  if (!material) return;
  engine::GameObject* view = engine::PrimitiveMesh::CreateObject(type, collider->GetGameObject()->Name() + " (view)");
  view->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  shape.view = view;
  Place(*collider, *view);
}

void RaceView::Place(engine::Collider& collider, engine::GameObject& view) {
  engine::Transform* source = collider.GetTransform();
  engine::Transform* target = view.GetTransform();
  const engine::Vector3 scale = Abs(source->LossyScale());
  engine::Quaternion rotation = source->Rotation();
  engine::Vector3 size{1.0f, 1.0f, 1.0f};
  if (auto* box = dynamic_cast<engine::BoxCollider*>(&collider)) {
    size = engine::Vector3::Scale(box->Size(), scale);
  } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider)) {
    const float diameter = 2.0f * sphere->Radius() * std::max({scale.x, scale.y, scale.z});
    size = {diameter, diameter, diameter};
  } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(&collider)) {
    // The built-in capsule is 2 high along y with radius 0.5; turn it onto the collider's axis.
    const float diameter = 2.0f * capsule->Radius() * std::max(scale.x, scale.z);
    size = {diameter, capsule->Height() * 0.5f * scale.y, diameter};
    if (capsule->Direction() == 0) rotation = rotation * engine::Quaternion::Euler(0.0f, 0.0f, 90.0f);
    if (capsule->Direction() == 2) rotation = rotation * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  }
  target->SetPositionAndRotation(source->TransformPoint(collider.Center()), rotation);
  target->SetLocalScale(size);
}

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
  camera->SetBackgroundColor(skyColor);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<engine::Light>();
  engine::GameObject* view = engine::GameObject::Create("Race View");
  view->AddComponent<RaceView>();
  view->AddComponent<NameLabelStack>();
}

}  // namespace leaprun_app
