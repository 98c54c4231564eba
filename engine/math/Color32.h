#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

/// An RGBA colour with one byte per channel (textures, vertex colours, hex text).
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel clamped to [0, 1], times 255, rounded half to even.
  Color32(const Color& c);
  /// Each channel divided by 255.
  constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  /// Channel by index 0..3 (r, g, b, a); throws std::out_of_range otherwise.
  std::uint8_t& operator[](int index);
  std::uint8_t operator[](int index) const;

  friend constexpr bool operator==(const Color32& p, const Color32& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }

  /// Channel-wise lerp truncated to bytes; t clamped to [0, 1].
  static Color32 Lerp(const Color32& p, const Color32& q, float t);
  static Color32 LerpUnclamped(const Color32& p, const Color32& q, float t);
};

}  // namespace engine
