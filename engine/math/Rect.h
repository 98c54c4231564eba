#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned 2D rectangle: corner (x, y) and size (width, height). Width and height may be negative
/// (an inverted rectangle); the min/max accessors then still read x and x + width.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  /// The rectangle spanning [xmin, xmax] x [ymin, ymax].
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  /// Moving one edge keeps the opposite edge in place (the size changes).
  constexpr void SetXMin(float value) {
    const float oldMax = XMax();
    x = value;
    width = oldMax - x;
  }
  constexpr void SetYMin(float value) {
    const float oldMax = YMax();
    y = value;
    height = oldMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr void SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
  }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr void SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
  }
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  /// Moves the rectangle so its centre is `value`, keeping the size.
  constexpr void SetCenter(const Vector2& value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  constexpr void SetMin(const Vector2& value) {
    SetXMin(value.x);
    SetYMin(value.y);
  }
  constexpr void SetMax(const Vector2& value) {
    SetXMax(value.x);
    SetYMax(value.y);
  }
  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  /// Inside means min <= p < max on both axes. With allowInverse, a negative size is treated as flipped.
  bool Contains(const Vector2& point, bool allowInverse = false) const;
  /// Tests the x and y of a 3D point.
  bool Contains(const Vector3& point, bool allowInverse = false) const {
    return Contains(Vector2{point.x, point.y}, allowInverse);
  }
  /// True when the open interiors intersect (touching edges do not overlap).
  bool Overlaps(const Rect& other, bool allowInverse = false) const;

  /// Point from normalised coordinates (0..1 clamped) inside the rectangle.
  static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedCoordinates);
  /// Normalised coordinates (clamped to 0..1) of a point relative to the rectangle.
  static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
