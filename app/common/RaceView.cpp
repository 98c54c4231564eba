#include "app/common/RaceView.h"

#include <algorithm>
#include <cmath>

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
#include "race/racer/Controller.h"

namespace leaprun_app {

namespace {

const engine::Color trackColor{0.55f, 0.6f, 0.7f, 1.0f};
const engine::Color obstacleColor{0.95f, 0.6f, 0.25f, 1.0f};
/// The layer the racers stand and run on.
constexpr int groundLayer = 9;
const engine::Color skyColor{0.45f, 0.7f, 0.95f, 1.0f};

engine::PrimitiveType ShapeOf(const engine::Collider& collider) {
  if (dynamic_cast<const engine::BoxCollider*>(&collider)) return engine::PrimitiveType::Box;
  if (dynamic_cast<const engine::SphereCollider*>(&collider)) return engine::PrimitiveType::Sphere;
  if (dynamic_cast<const engine::CapsuleCollider*>(&collider)) return engine::PrimitiveType::Capsule;
  return engine::PrimitiveType::None;
}

engine::Vector3 Abs(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

void RaceView::LateUpdate() {
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    engine::Collider* collider = it->second.collider.Get();
    engine::GameObject* view = it->second.view.Get();
    if (!collider || !view || collider->IsDestroyRequested()) {
      if (view) engine::Object::Destroy(view);
      it = shapes_.erase(it);
      continue;
    }
    const bool shown = collider->GetGameObject()->ActiveInHierarchy() && collider->Enabled();
    if (view->ActiveSelf() != shown) view->SetActive(shown);
    if (shown) Place(*collider, *view);
    ++it;
  }
  for (engine::Collider* collider : engine::Engine::Current().FindObjectsOfType<engine::Collider>()) {
    if (!collider->IsTrigger() && !shapes_.contains(collider->GetInstanceID())) AddShape(collider);
  }
}

void RaceView::AddShape(engine::Collider* collider) {
  const engine::PrimitiveType type = ShapeOf(*collider);
  if (type == engine::PrimitiveType::None) return;
  engine::GameObject* view = engine::PrimitiveMesh::CreateObject(type, collider->GetGameObject()->Name() + " (view)");
  engine::Material* material = view->GetComponent<engine::MeshRenderer>()->GetMaterial();
  material->color = collider->GetGameObject()->Layer() == groundLayer ? trackColor : obstacleColor;
  shapes_[collider->GetInstanceID()] = Shape{collider, view};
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
  if (const auto* racer = collider.GetGameObject()->GetComponent<Controller>()) {
    view.GetComponent<engine::MeshRenderer>()->GetMaterial()->color = racer->playerColor;
  }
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
  engine::GameObject::Create("Race View")->AddComponent<RaceView>();
}

}  // namespace leaprun_app
