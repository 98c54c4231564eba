/*
 * Converts float colours to bytes and blends byte colours. Both go through a helper that deals
 * with NaN and keeps the value in 0..255 before the cast, because casting a float that a byte
 * cannot hold is undefined. Conversion rounds while blending truncates, so the two can differ by
 * one for the same fraction.
 */
#include "engine/math/Color32.h"

#include <stdexcept>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
  // The subtraction is done in int, so a falling channel gets a negative step: 200 to 101 at t =
  // 0.5 is 150.5, stored as 150.
  const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
  if (std::isnan(value)) return from;
  // Truncated like a byte cast; kept in range so an unclamped t cannot wrap.
  return static_cast<std::uint8_t>(Mathf::Clamp(std::trunc(value), 0.0f, 255.0f));
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::uint8_t& Color32::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
    default:
      throw std::out_of_range("Color32 index out of range");
  }
}

std::uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

Color32 Color32::Lerp(const Color32& p, const Color32& q, float t) { return LerpUnclamped(p, q, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& p, const Color32& q, float t) {
  return {LerpByte(p.r, q.r, t), LerpByte(p.g, q.g, t), LerpByte(p.b, q.b, t), LerpByte(p.a, q.a, t)};
}

}  // namespace engine
