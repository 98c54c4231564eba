/*
 * Tests rectangles for containment and overlap, and converts points to and from edge-relative
 * coordinates. Both tests can first pass their rectangles through a helper that flips negative
 * sizes on a copy, leaving the caller's unchanged. The conversions use the edges as stored.
 */
#include "engine/math/Rect.h"

namespace engine {

namespace {

// The rectangle with non-negative width and height covering the same area.
Rect Ordered(const Rect& r) {
  Rect result = r;
  if (result.width < 0.0f) {
    // The corner must move while the width is still negative: x 5 with width -3 becomes x 2 with
    // width 3.
    result.x += result.width;
    result.width = -result.width;
  }
  if (result.height < 0.0f) {
    result.y += result.height;
    result.height = -result.height;
  }
  return result;
}

}  // namespace

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
  const Rect r = allowInverse ? Ordered(*this) : *this;
  // If a width stays negative, XMax lies below XMin and no point can pass.
  return point.x >= r.XMin() && point.x < r.XMax() && point.y >= r.YMin() && point.y < r.YMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  const Rect a = allowInverse ? Ordered(*this) : *this;
  const Rect b = allowInverse ? Ordered(other) : other;
  return b.XMax() > a.XMin() && b.XMin() < a.XMax() && b.YMax() > a.YMin() && b.YMin() < a.YMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedCoordinates) {
  return {Mathf::Lerp(rectangle.XMin(), rectangle.XMax(), normalizedCoordinates.x),
          Mathf::Lerp(rectangle.YMin(), rectangle.YMax(), normalizedCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, const Vector2& point) {
  return {Mathf::InverseLerp(rectangle.XMin(), rectangle.XMax(), point.x),
          Mathf::InverseLerp(rectangle.YMin(), rectangle.YMax(), point.y)};
}

}  // namespace engine
