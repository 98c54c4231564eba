/*
 * Gives access to channels by index and converts colours between sRGB and linear, and between RGB
 * and hue, saturation and value. The HSV pair divides the hue circle into six sectors: HSVToRGB
 * uses the sector to choose which channel gets which level, and RGBToHSV finds it from the largest
 * channel and the difference of the other two.
 */
#include "engine/math/Color.h"

#include <stdexcept>

namespace engine {

float& Color::operator[](int index) {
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
      throw std::out_of_range("Color index out of range");
  }
}

// The cast only reuses the switch and its range check; nothing is written through it.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::Gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  if (s == 0.0f) {
    const float grey = hdr ? v : Mathf::Clamp01(v);
    return {grey, grey, grey, 1.0f};
  }
  if (v == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
  const float sector = (h - std::floor(h)) * 6.0f;  // hue wraps
  // A tiny negative hue can round to exactly 1 after wrapping, which makes the sector 6. The clamp
  // keeps the index at 5, and the fraction of 1 then gives the red end.
  const int index = Mathf::Clamp(static_cast<int>(std::floor(sector)), 0, 5);
  const float fraction = sector - static_cast<float>(index);
  // For h = 0.25, s = 1, v = 1 the sector is 1.5, so index is 1, fraction 0.5, p 0 and q 0.5, and
  // the result is (0.5, 1, 0).
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * fraction);
  const float t = v * (1.0f - s * (1.0f - fraction));
  Color result;
  switch (index) {
    case 0:
      result = {v, t, p, 1.0f};
      break;
    case 1:
      result = {q, v, p, 1.0f};
      break;
    case 2:
      result = {p, v, t, 1.0f};
      break;
    case 3:
      result = {p, q, v, 1.0f};
      break;
    case 4:
      result = {t, p, v, 1.0f};
      break;
    default:
      result = {v, p, q, 1.0f};
      break;
  }
  if (!hdr) {
    result.r = Mathf::Clamp01(result.r);
    result.g = Mathf::Clamp01(result.g);
    result.b = Mathf::Clamp01(result.b);
  }
  return result;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float max = rgb.MaxColorComponent();
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = max - min;
  v = max;
  if (delta <= 0.0f || max <= 0.0f) {
    h = 0.0f;
    s = 0.0f;
    return;
  }
  s = delta / max;
  float sector;
  if (max == rgb.r) {
    sector = (rgb.g - rgb.b) / delta;
    // Blue above green puts the hue just before red: (1, 0, 0.5) gives -0.5, wrapped to 5.5, a hue
    // of about 0.917.
    if (sector < 0.0f) sector += 6.0f;
  } else if (max == rgb.g) {
    sector = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    sector = 4.0f + (rgb.r - rgb.g) / delta;
  }
  h = sector / 6.0f;
  if (h >= 1.0f) h -= 1.0f;
}

}  // namespace engine
