#pragma once

namespace engine {

/// Where content sits inside a rectangle: text inside its label, children inside a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// Horizontal share of the free space that goes before the content: 0 (left), 0.5 (centre) or 1 (right).
inline float HorizontalFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
/// Vertical share of the free space that goes above the content: 0 (upper), 0.5 (middle) or 1 (lower).
inline float VerticalFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace engine
