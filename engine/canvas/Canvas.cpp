/*
 * Finds a canvas's place among nested canvases and keeps a screen-space root fitted to the screen.
 * Render mode, scale and sorting are looked up through the enabled canvases above, so a nested
 * canvas usually answers with a value from higher up. A change of mode or scale marks the layout
 * dirty and then refits the root through UpdateRootRect, which takes the screen size from the
 * current CanvasSystem.
 */
#include "engine/canvas/Canvas.h"

#include "engine/assets/FieldVisitor.h"

#include <cmath>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"

namespace engine {

RenderMode Canvas::GetRenderMode() const {
  const Canvas* root = RootCanvas();
  return root == this ? renderMode_ : root->GetRenderMode();
}

void Canvas::SetRenderMode(RenderMode mode) {
  // A nested canvas stores the mode too, but GetRenderMode returns the root's for as long as it is
  // nested.
  renderMode_ = mode;
  MarkLayoutDirty();
  UpdateRootRect();
}

int Canvas::EffectiveSortingOrder() const {
  // Under a root with order 5, a nested canvas with order 9 draws at 5, or at 9 if it overrides
  // the sorting.
  if (SortsOnItsOwn()) return sortingOrder_;
  const Canvas* parent = ParentCanvas();
  return parent ? parent->EffectiveSortingOrder() : sortingOrder_;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  return root == this ? scaleFactor_ : root->ScaleFactor();
}

void Canvas::SetScaleFactor(float factor) {
  // NaN needs the isfinite test because `NaN <= 0` is false. UpdateRootRect divides by the factor,
  // so zero must not get through.
  if (!std::isfinite(factor) || factor <= 0.0f) {
    Log::Warning("Canvas '{}': scale factor {} refused", GetGameObject()->Name(), factor);
    return;
  }
  // If a scaler sets the same factor again from within UpdateRootRect, the call ends here instead
  // of starting another round.
  if (factor == scaleFactor_) return;
  scaleFactor_ = factor;
  MarkLayoutDirty();
  UpdateRootRect();
}

Canvas* Canvas::On(const Transform* transform) {
  // Rect transforms keep their parts at hand, which is why Awake and OnDestroy invalidate them.
  if (const auto* rect = dynamic_cast<const RectTransform*>(transform)) return rect->UiParts().canvas.Get();
  return transform->GetGameObject()->GetComponent<Canvas>();
}

Canvas* Canvas::ParentCanvas() const {
  // Disabled canvases are passed over, so a canvas with only disabled ones above it counts as a
  // root.
  for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
    Canvas* canvas = On(t);
    if (canvas && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  while (const Canvas* parent = root->ParentCanvas()) root = parent;
  return const_cast<Canvas*>(root);
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Rect Canvas::PixelRect() const {
  if (IsRootCanvas() && renderMode_ != RenderMode::WorldSpace) {
    const CanvasSystem& system = CanvasSystem::Current();
    return Rect(0.0f, 0.0f, static_cast<float>(system.ScreenWidth()), static_cast<float>(system.ScreenHeight()));
  }
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->WorldRect() : Rect::zero;
}

void Canvas::UpdateRootRect() {
  if (!IsRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  RectTransform* rect = GetRectTransform();
  if (!rect) return;
  // Runs before `scaleFactor_` is read below, so that size and scale use the factor the scaler
  // leaves.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) scaler->Handle();

  const CanvasSystem& system = CanvasSystem::Current();
  const float width = static_cast<float>(system.ScreenWidth());
  const float height = static_cast<float>(system.ScreenHeight());
  RectGeometry geometry;
  geometry.anchorMin = geometry.anchorMax = {0.0f, 0.0f};
  geometry.pivot = {0.5f, 0.5f};
  // A 1920 x 1080 screen with factor 2 gives 960 x 540 canvas units, which the scale set below
  // turns back into pixels.
  geometry.sizeDelta = {width / scaleFactor_, height / scaleFactor_};
  geometry.anchoredPosition = rect->AnchoredPosition();
  // Each setter below runs only on a difference, so a repeated call with nothing changed does not
  // touch the transform.
  if (!(rect->Geometry().sizeDelta == geometry.sizeDelta) || !(rect->AnchorMin() == geometry.anchorMin) ||
      !(rect->AnchorMax() == geometry.anchorMax) || !(rect->Pivot() == geometry.pivot)) {
    rect->SetGeometry(geometry);
  }
  // World placement: the screen's centre, unrotated, scaled by the factor whatever the parents do.
  const Vector3 centre{width * 0.5f, height * 0.5f, 0.0f};
  if (!(rect->Position() == centre)) rect->SetPosition(centre);
  if (!(rect->Rotation() == Quaternion::identity)) rect->SetRotation(Quaternion::identity);
  Vector3 parentScale = Vector3::one;
  if (Transform* parent = rect->Parent()) parentScale = parent->LossyScale();
  // Cancels the parent's scale: factor 2 under a parent scaled by 4 gives a local scale of 0.5. An
  // axis scaled to almost zero keeps the plain factor.
  auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
  const Vector3 localScale{divide(scaleFactor_, parentScale.x), divide(scaleFactor_, parentScale.y),
                           divide(scaleFactor_, parentScale.z)};
  if (!(rect->LocalScale() == localScale)) rect->SetLocalScale(localScale);
}

void Canvas::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

void Canvas::Awake() {
  RectTransform::InvalidatePartsOf(GetTransform());
  // This is only logged. The canvas still registers, and UpdateRootRect returns early when there
  // is no rect transform.
  if (!GetRectTransform()) {
    Log::Error("Canvas on '{}' needs a RectTransform; create the object with GameObject::Create<RectTransform>",
               GetGameObject()->Name());
  }
  CanvasSystem::Current().Register(this);
}

void Canvas::OnEnable() {
  MarkLayoutDirty();
  UpdateRootRect();
}

void Canvas::OnDisable() { MarkLayoutDirty(); }

void Canvas::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  MarkLayoutDirty();  // the visitor may write the settings
  visitor.Field("renderMode", renderMode_);
  visitor.Field("worldCamera", worldCamera_);
  visitor.Field("planeDistance", planeDistance_);
  visitor.Field("sortingOrder", sortingOrder_);
  visitor.Field("overrideSorting", overrideSorting_);
  // The scale factor is not among these fields, so a visitor neither sees nor sets it.
  visitor.Field("referencePixelsPerUnit", referencePixelsPerUnit_);
}

}  // namespace engine
