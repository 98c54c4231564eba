#pragma once

#include <string_view>
#include <vector>

namespace engine {

class FontAsset;

/// Vertical measures of a font at one size, in canvas units.
struct FontMetrics {
  float ascent = 0.0f;
  float descent = 0.0f;
  /// Distance between the baselines of two lines at a line spacing of 1.
  float lineHeight = 0.0f;
};

/// Turns runs of characters into advances. Text layout (line breaks, alignment, link regions) is shared; only the
/// measuring differs between the headless shaper and the renderer's font shaper.
class TextShaper {
 public:
  virtual ~TextShaper() = default;

  /// `font` may be null (the default font).
  virtual FontMetrics Metrics(const FontAsset* font, float size) const = 0;
  /// Writes one advance per character of a run that shares font, size and weight; `advances` is resized to match.
  virtual void Shape(const FontAsset* font, float size, bool bold, std::u32string_view characters,
                     std::vector<float>& advances) const = 0;
};

}  // namespace engine
