#pragma once

#include "engine/canvas/LayoutDirty.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Rect.h"

namespace engine {

class RectTransform;
class Transform;

/// How a root canvas maps to the screen.
enum class RenderMode {
  /// Drawn over everything; its root rectangle is the screen divided by the scale factor.
  ScreenSpaceOverlay,
  /// Laid out like an overlay canvas and drawn by a camera at `PlaneDistance`.
  ScreenSpaceCamera,
  /// A rectangle placed in the 3D world like any object; its size is authored.
  WorldSpace,
};

/// The root of a UI tree (or a nested canvas inside one). A screen-space root canvas drives its own rect transform:
/// its size is the screen in canvas units, its scale the scale factor, its centre the screen's centre, so world
/// space under it is screen pixels. A nested canvas is part of its root's drawing unless it overrides the sorting.
/// Disabling a canvas hides and disables its whole tree.
class Canvas final : public Behaviour {
  ENGINE_TYPE(Canvas)

  RenderMode GetRenderMode() const;
  void SetRenderMode(RenderMode mode);
  /// The object whose camera draws a ScreenSpaceCamera or WorldSpace canvas (the renderer finds its camera).
  GameObject* WorldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(GameObject* camera) {
    worldCamera_ = camera;
    MarkLayoutDirty();
  }
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    MarkLayoutDirty();
  }

  /// Higher draws later (on top) and receives the pointer first. A nested canvas uses it only when it overrides.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) {
    sortingOrder_ = order;
    MarkLayoutDirty();
  }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) {
    overrideSorting_ = value;
    MarkLayoutDirty();
  }
  /// The sorting order this canvas draws with: its own when it sorts on its own, else its parent canvas's.
  int EffectiveSortingOrder() const;

  /// Canvas units to pixels (root canvases; a nested canvas reads its root's). Set by a canvas scaler or by hand;
  /// values that are not positive and finite are refused.
  float ScaleFactor() const;
  void SetScaleFactor(float factor);
  float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) {
    referencePixelsPerUnit_ = value;
    MarkLayoutDirty();
  }

  bool IsRootCanvas() const;
  /// The top-most canvas above (or this one).
  Canvas* RootCanvas() const;
  /// The closest enabled canvas above this object's parent, or null.
  Canvas* ParentCanvas() const;
  /// True for a root canvas and for a nested one that overrides the sorting.
  bool SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting_; }
  /// The screen-space rectangle in pixels: the screen for a screen-space root, else the bounds of its rectangle.
  Rect PixelRect() const;
  RectTransform* GetRectTransform() const;

  /// Fits a screen-space root canvas to the screen (scaler first); the layout phase calls it every frame.
  void UpdateRootRect();

  /// Draw order within the system (registration order).
  int RegistrationIndex() const { return registrationIndex_; }

  void Describe(FieldVisitor& visitor) override;
  /// The canvas on the object of `transform` (one per object), or null.
  static Canvas* On(const Transform* transform);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class CanvasSystem;
  friend class CanvasScaler;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  ObjectRef<GameObject> worldCamera_;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
  int registrationIndex_ = -1;
};

}  // namespace engine
