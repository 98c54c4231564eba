/*
 * Keeps the enabled cameras in one list, picks the main one from it, and converts between world
 * space and screen pixels. The conversions build on each other: CameraToWorld gives the pose, its
 * inverse with z flipped gives the view matrix, and the projection takes its aspect from the
 * current screen size. Nothing is cached, so a change to the transform, the lens fields or the
 * screen shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Screen.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Built on first use, so the list exists when the first camera enables itself, whatever the order
// of static initialisation.
EnabledList<Camera>& EnabledCameras() {
  static EnabledList<Camera> cameras;
  return cameras;
}

}  // namespace

void Camera::OnEnable() { EnabledCameras().Add(this); }
void Camera::OnDisable() { EnabledCameras().Remove(this); }

Camera* Camera::Main() {
  // The list is in object order: the first tagged scene object holding one is the one; on it, the first in
  // component order.
  for (Camera* enabled : EnabledCameras().InCurrentEngine()) {
    GameObject* object = enabled->GetGameObject();
    if (!enabled->IsActiveAndEnabled() || object->Tag() != "MainCamera" || !object->IsSceneObject()) continue;
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->IsActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> cameras;
  for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>()) {
    if (camera->Enabled()) cameras.push_back(camera);
  }
  // Stable, so cameras of equal depth keep the order they were found in: depths 1, 0, 0 come out
  // as second, third, first.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return cameras;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

float Camera::Aspect() const {
  const int width = PixelWidth();
  const int height = PixelHeight();
  return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::CameraToWorld() const {
  const Transform* t = GetTransform();
  // Unit scale keeps view distances in world units, which the z of screen points relies on.
  return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::one);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // The inverse alone puts points ahead of the camera at positive z; the flip gives a point 5
  // units ahead the view z of -5 that the projection expects.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * CameraToWorld().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * Aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_, farClipPlane_);
  }
  return Matrix4x4::Perspective(fieldOfView_, Aspect(), nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
  const Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
  // In perspective, w is zero for a point level with the camera; dividing by 1 then keeps the
  // result finite.
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  const float width = static_cast<float>(PixelWidth());
  const float height = static_cast<float>(PixelHeight());
  return {(clip.x / w + 1.0f) * 0.5f * width, (clip.y / w + 1.0f) * 0.5f * height, -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  // At least one pixel, so a screen without area does not divide by zero.
  const float width = static_cast<float>(std::max(PixelWidth(), 1));
  const float height = static_cast<float>(std::max(PixelHeight(), 1));
  const float ndcX = position.x / width * 2.0f - 1.0f;
  const float ndcY = position.y / height * 2.0f - 1.0f;
  float halfHeight = orthographicSize_;
  // Half the view's height at the asked distance: 60 degrees at z = 10 gives 10 * tan(30°), about
  // 5.77. An orthographic view has the same height at every distance.
  if (!orthographic_) halfHeight = position.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  const Vector3 local{ndcX * halfHeight * Aspect(), ndcY * halfHeight, position.z};
  return CameraToWorld().MultiplyPoint3x4(local);
}

Ray Camera::ScreenPointToRay(const Vector2& position) const {
  const Vector3 onNear = ScreenToWorldPoint({position.x, position.y, nearClipPlane_});
  // Orthographic rays are parallel, so their direction cannot come from the camera's position.
  if (orthographic_) return Ray(onNear, GetTransform()->Forward());
  return Ray(onNear, onNear - GetTransform()->Position());
}

void Camera::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("clearFlags", clearFlags_);
  visitor.Field("backgroundColor", backgroundColor_);
  visitor.Field("fieldOfView", fieldOfView_);
  visitor.Field("nearClipPlane", nearClipPlane_);
  visitor.Field("farClipPlane", farClipPlane_);
  visitor.Field("orthographic", orthographic_);
  visitor.Field("orthographicSize", orthographicSize_);
  visitor.Field("depth", depth_);
  visitor.Field("cullingMask", cullingMask_);
}

}  // namespace engine
