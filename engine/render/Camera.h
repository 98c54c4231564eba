#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// What a camera clears before it draws. There is no sky box: Skybox clears to the background colour too.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view of the scene from the object's transform, looking along its forward axis (+z), y up, over the whole screen.
/// Cameras draw in increasing `Depth`, each the layers of its culling mask. The screen is the current engine's
/// (`Screen`), in pixels with the origin at the bottom-left; screen points carry in z the distance in world units in
/// front of the camera, measured along its forward axis.
class Camera final : public Behaviour {
  ENGINE_TYPE(Camera)

  /// The first active and enabled camera on an object tagged "MainCamera" (objects in the order they were made), or
  /// null. It looks only at the enabled cameras, which keep their own list.
  static Camera* Main();
  /// Active and enabled cameras in drawing order: by depth, then by creation.
  static std::vector<Camera*> AllCameras();

  /// Vertical field of view in degrees (perspective).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float FarClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  /// Half the height of the view in world units (orthographic).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
  /// Cameras with a higher depth draw later, over those with a lower one.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// One bit per layer (bit n draws objects of layer n); -1 draws every layer.
  int CullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0; }

  int PixelWidth() const;
  int PixelHeight() const;
  /// Width over height of the screen (1 when the screen has no area).
  float Aspect() const;

  /// World to view space in the GL convention: the camera at the origin looking down -z (the transform's scale is
  /// ignored).
  Matrix4x4 WorldToCameraMatrix() const;
  /// View to clip space (GL convention, z in [-w, w]).
  Matrix4x4 ProjectionMatrix() const;

  /// Pixels of the screen, z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  /// The world point under screen pixel (x, y) at distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  /// The ray from the near plane through screen pixel (x, y): from the camera's position outwards in perspective,
  /// along the forward axis in orthographic views.
  Ray ScreenPointToRay(const Vector2& position) const;
  Ray ScreenPointToRay(const Vector3& position) const { return ScreenPointToRay(Vector2{position.x, position.y}); }

  void Describe(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The transform's position and rotation without scale.
  Matrix4x4 CameraToWorld() const;

  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f};
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float depth_ = 0.0f;
  int cullingMask_ = -1;
};

}  // namespace engine
