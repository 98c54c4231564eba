#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The anchoring of a UI rectangle inside its parent's rectangle, and the arithmetic that turns it into a size and
/// a position. Anchors and pivot are fractions of the parent's (and own) rectangle; positions and sizes are in the
/// parent's local units, y up.
struct RectGeometry {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor reference point (the pivot's share between the two anchors).
  Vector2 anchoredPosition;
  /// Size minus the distance between the anchors: the full size for point anchors, a margin for stretched ones.
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 Size(const Rect& parentRect) const;
  /// The point of the parent's rectangle from which anchoredPosition is measured.
  Vector2 ReferencePoint(const Rect& parentRect) const;
  /// The rectangle around the pivot, in the rectangle's own local space (the pivot is the origin).
  Rect LocalRect(const Rect& parentRect) const;

  /// Distances of the lower-left and upper-right corners from the matching anchors.
  Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vector2::one - pivot); }
  /// Moves one corner; the opposite corner stays.
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  /// Sets the size along one axis (0 x, 1 y) keeping the anchors and the pivot's place.
  void SetSizeWithCurrentAnchors(int axis, float size, const Rect& parentRect);

  friend bool operator==(const RectGeometry&, const RectGeometry&) = default;
};

}  // namespace engine
