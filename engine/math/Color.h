#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A linear RGBA colour with float channels, normally 0..1 (HDR values above 1 are kept).
/// A default-constructed Color is (0, 0, 0, 0), i.e. `clear`; the three-channel constructor is opaque.
/// == is exact; use Approximately() for the tolerant comparison.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  /// Channels as x, y, z, w, both ways.
  constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return {r, g, b, a}; }

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  /// (1, 235/255, 4/255): the engine's warm yellow, not pure (1, 1, 0).
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  /// Channel by index 0..3 (r, g, b, a); throws std::out_of_range otherwise.
  float& operator[](int index);
  float operator[](int index) const;

  /// Perceived brightness 0.299 r + 0.587 g + 0.114 b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  /// Largest of r, g, b.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  /// The same colour with the alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// r, g, b converted from sRGB to linear (alpha unchanged).
  Color Linear() const;
  /// r, g, b converted from linear to sRGB (alpha unchanged).
  Color Gamma() const;

  constexpr Color& operator+=(const Color& o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  constexpr Color& operator-=(const Color& o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  constexpr Color& operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    a *= s;
    return *this;
  }

  /// Channel-wise, alpha included.
  friend constexpr Color operator+(const Color& p, const Color& q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
  }
  friend constexpr Color operator-(const Color& p, const Color& q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
  }
  friend constexpr Color operator*(const Color& p, const Color& q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
  }
  friend constexpr Color operator*(const Color& p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
  friend constexpr Color operator*(float s, const Color& p) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
  friend constexpr Color operator/(const Color& p, float s) { return {p.r / s, p.g / s, p.b / s, p.a / s}; }
  /// Exact channel comparison.
  friend constexpr bool operator==(const Color& p, const Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }

  /// True when the channels differ by less than `tolerance` as a 4D distance (the engine's colour ==).
  static bool Approximately(const Color& p, const Color& q, float tolerance = 1e-5f) {
    return Vector4::Approximately(Vector4(p), Vector4(q), tolerance);
  }
  /// Channel-wise lerp, alpha included; t clamped to [0, 1].
  static constexpr Color Lerp(const Color& p, const Color& q, float t) {
    return LerpUnclamped(p, q, Mathf::Clamp01(t));
  }
  static constexpr Color LerpUnclamped(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  /// Opaque colour from hue, saturation and value, each 0..1 (hue wraps). Without hdr, channels are
  /// clamped to [0, 1]; with it, values above 1 scale the result.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  /// Hue, saturation and value of r, g, b (alpha ignored). Hue is in [0, 1); 0 for greys.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
