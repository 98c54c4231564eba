#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

/// A scrolling view: dragging moves the content rectangle inside the viewport along the allowed axes. Clamped (and
/// Elastic, which here snaps back at once when released) keeps the content covering the viewport; a content smaller
/// than the viewport stays at its pivot's side. Positions are those of the content's anchored position, in canvas
/// units.
class ScrollRect final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  ENGINE_TYPE(ScrollRect)

  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  /// The visible area; its own rectangle when none is set.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }

  /// 0 at the left (bottom), 1 at the right (top); 0 when the content does not exceed the viewport on that axis.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);

  /// Raised with the normalised position whenever the content moves.
  Event<Vector2>& OnValueChanged() { return onValueChanged_; }
  bool IsDragging() const { return dragging_; }

  void Describe(FieldVisitor& visitor) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;

 private:
  /// The content's bounds in the viewport's local space, and the viewport's own rectangle.
  bool Bounds(Rect& content, Rect& view) const;
  /// How far the content must move to satisfy the movement type.
  Vector2 ClampOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  Vector2 ScreenToViewport(Vector2 screenPoint) const;

  ObjectRef<RectTransform> content_;
  ObjectRef<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Event<Vector2> onValueChanged_;
};

}  // namespace engine
