#pragma once

#include "engine/canvas/TextShaper.h"

namespace engine {

/// A shaper for headless runs and tests: every character advances `advanceRatio` × size, a line is `size` high
/// (ascent 0.8, descent 0.2), whatever the font or weight. Results are exact and independent of installed fonts.
class FixedAdvanceShaper final : public TextShaper {
 public:
  explicit FixedAdvanceShaper(float advanceRatio = 0.5f) : advanceRatio_(advanceRatio) {}

  FontMetrics Metrics(const FontAsset* font, float size) const override;
  void Shape(const FontAsset* font, float size, bool bold, std::u32string_view characters,
             std::vector<float>& advances) const override;

 private:
  float advanceRatio_;
};

}  // namespace engine
