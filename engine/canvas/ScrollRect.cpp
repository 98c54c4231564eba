/*
 * Moves a content rectangle behind a viewport, by drag or by normalised position. Both routes end
 * in SetContentPosition, which applies the axis flags and raises the change event. Bounds puts
 * content and viewport in one space, and ClampOffset uses it to work out the correction that
 * closes any gap. A drag must begin with OnBeginDrag, which stores the start points OnDrag
 * measures from; while no drag runs, LateUpdate applies the same correction.
 */
#include "engine/canvas/ScrollRect.h"

#include "engine/assets/FieldVisitor.h"

#include <algorithm>

#include "engine/canvas/PointerEventData.h"
#include "engine/canvas/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* viewport = viewport_.Get()) return viewport;
  // The cast gives null when the object's transform is not a RectTransform, so callers test the
  // result.
  return dynamic_cast<RectTransform*>(GetTransform());
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
  const RectTransform* contentRect = content_.Get();
  const RectTransform* viewport = Viewport();
  if (!contentRect || !viewport) return false;
  view = viewport->GetRect();
  // The corners go through world space, so scale or rotation between content and viewport is
  // included; the result is the axis-aligned box around them.
  const auto corners = contentRect->GetWorldCorners();
  Vector3 lo = viewport->InverseTransformPoint(corners[0]);
  Vector3 hi = lo;
  for (const Vector3& corner : corners) {
    const Vector3 p = viewport->InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0f};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0f};
  }
  content = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  return true;
}

// Takes a trial move and returns the extra move needed on top of it. With a view of 0 to 100 and
// content from -50 to 150, a delta of 70 puts the left edge at 20, so the offset is -20 and the
// net move is 50.
Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
  if (movementType_ == MovementType::Unrestricted) return Vector2::zero;
  Rect content;
  Rect view;
  if (!Bounds(content, view)) return Vector2::zero;
  const Vector2 pivot = content_->Pivot();
  Vector2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    const bool allowed = axis == 0 ? horizontal_ : vertical_;
    float min = (axis == 0 ? content.XMin() : content.YMin()) + (axis == 0 ? delta.x : delta.y);
    float max = (axis == 0 ? content.XMax() : content.YMax()) + (axis == 0 ? delta.x : delta.y);
    const float viewMin = axis == 0 ? view.XMin() : view.YMin();
    const float viewMax = axis == 0 ? view.XMax() : view.YMax();
    const float excess = (viewMax - viewMin) - (max - min);
    // With a view of 0 to 100, content 40 wide and pivot 1, the excess of 60 all goes below min.
    // Content lying at 60 to 100 then counts as 0 to 100 and stays put.
    if (excess > 0.0f) {  // smaller than the view: treat it as view-sized around its pivot
      const float p = axis == 0 ? pivot.x : pivot.y;
      min -= excess * p;
      max += excess * (1.0f - p);
    }
    float value = 0.0f;
    if (allowed) {
      // The span is now at least as large as the view, so a gap can open at one edge only.
      if (min > viewMin) {
        value = viewMin - min;
      } else if (max < viewMax) {
        value = viewMax - max;
      }
    }
    (axis == 0 ? offset.x : offset.y) = value;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Vector2 old = content->AnchoredPosition();
  // A locked axis keeps its old coordinate here, so the normalised setters obey the flags too.
  if (!horizontal_) position.x = old.x;
  if (!vertical_) position.y = old.y;
  if (position == old) return;
  content->SetAnchoredPosition(position);
  // Read after the move, so listeners receive the new position.
  onValueChanged_.Raise(NormalizedPosition());
}

Vector2 ScrollRect::ScreenToViewport(Vector2 screenPoint) const {
  const RectTransform* viewport = Viewport();
  // The viewport's own depth is used, which places the screen point at the viewport's position
  // along z.
  const Vector3 local = viewport->InverseTransformPoint({screenPoint.x, screenPoint.y, viewport->Position().z});
  return {local.x, local.y};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content_ || !Viewport()) return;
  dragging_ = true;
  // Starts from the press position, so travel between the press and the start of the drag also
  // moves the content.
  pointerStart_ = ScreenToViewport(eventData.pressPosition);
  contentStart_ = content_->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !content_ || !IsActiveAndEnabled()) return;
  const Vector2 pointer = ScreenToViewport(eventData.position);
  // Measured from the drag's start, not from the previous event, so movement lost to clamping does
  // not build up as drift.
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  // Clamp before moving so the content never leaves the allowed range, even for one frame.
  const Vector2 current = content_->AnchoredPosition();
  Vector2 delta = position - current;
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  if (movementType_ != MovementType::Unrestricted) delta += ClampOffset(delta);
  SetContentPosition(current + delta);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  // Catches changes made outside a drag, such as a resized viewport or content. During a drag
  // OnDrag does the clamping.
  if (!content_ || dragging_ || movementType_ == MovementType::Unrestricted) return;
  Vector2 offset = ClampOffset(Vector2::zero);
  if (!horizontal_) offset.x = 0.0f;
  if (!vertical_) offset.y = 0.0f;
  if (!(offset == Vector2::zero)) SetContentPosition(content_->AnchoredPosition() + offset);
}

Vector2 ScrollRect::NormalizedPosition() const {
  Rect content;
  Rect view;
  if (!Bounds(content, view)) return Vector2::zero;
  Vector2 result;
  const float spanX = content.width - view.width;
  const float spanY = content.height - view.height;
  // Content from -50 to 150 in a view of 0 to 100 has a span of 100 and gives (0 + 50) / 100 =
  // 0.5. The span test also avoids dividing by zero.
  result.x = spanX > 0.0f ? std::clamp((view.XMin() - content.XMin()) / spanX, 0.0f, 1.0f) : 0.0f;
  result.y = spanY > 0.0f ? std::clamp((view.YMin() - content.YMin()) / spanY, 0.0f, 1.0f) : 0.0f;
  return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  // Each call moves one axis and may raise the event, so listeners can be called twice, the first
  // time with the old vertical value.
  SetHorizontalNormalizedPosition(position.x);
  SetVerticalNormalizedPosition(position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Rect content;
  Rect view;
  if (!Bounds(content, view)) return;
  const float span = content.width - view.width;
  // Reverses NormalizedPosition: with a span of 100 and the view starting at 0, a value of 0.25
  // puts the content's left edge at -25. Content no wider than the view is aligned to the view's
  // left edge.
  const float targetMin = view.XMin() - std::clamp(value, 0.0f, 1.0f) * std::max(span, 0.0f);
  const Vector2 position = content_->AnchoredPosition();
  SetContentPosition({position.x + (targetMin - content.XMin()), position.y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  Rect content;
  Rect view;
  if (!Bounds(content, view)) return;
  const float span = content.height - view.height;
  const float targetMin = view.YMin() - std::clamp(value, 0.0f, 1.0f) * std::max(span, 0.0f);
  const Vector2 position = content_->AnchoredPosition();
  SetContentPosition({position.x, position.y + (targetMin - content.YMin())});
}

void ScrollRect::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("content", content_);
  visitor.Field("viewport", viewport_);
  visitor.Field("horizontal", horizontal_);
  visitor.Field("vertical", vertical_);
  visitor.Field("movementType", movementType_);
}

}  // namespace engine
