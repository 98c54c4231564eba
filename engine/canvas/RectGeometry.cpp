/*
 * Turns anchors, pivot, offset and size delta into a rectangle, one axis independent of the other.
 * A parent 800 wide with anchors 0 and 1 and a size delta of -20 gives a width of 780.
 */
#include "engine/canvas/RectGeometry.h"

namespace engine {

Vector2 RectGeometry::Size(const Rect& parentRect) const {
  return parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
}

Vector2 RectGeometry::ReferencePoint(const Rect& parentRect) const {
  const Vector2 anchorMinPoint = parentRect.Min() + parentRect.Size() * anchorMin;
  const Vector2 anchorMaxPoint = parentRect.Min() + parentRect.Size() * anchorMax;
  return anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot;
}

Rect RectGeometry::LocalRect(const Rect& parentRect) const {
  const Vector2 size = Size(parentRect);
  // With a width of 100 and a pivot of 0.25, x runs from -25 to 75.
  return Rect(-(size * pivot), size);
}

void RectGeometry::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - OffsetMin();
  sizeDelta -= offset;
  // Raising the left edge by 10 at pivot 0.5 shrinks the width by 10 and moves the pivot by 5,
  // which leaves the right edge in place.
  anchoredPosition += offset * (Vector2::one - pivot);
}

void RectGeometry::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - OffsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectGeometry::SetSizeWithCurrentAnchors(int axis, float size, const Rect& parentRect) {
  const float parentSize = axis == 0 ? parentRect.width : parentRect.height;
  const float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * anchorSpan;
}

}  // namespace engine
