/*
 * Text measurement is computed from the size alone, so ten characters at size 20 and ratio 0.5
 * advance 100 units together.
 */
#include "engine/canvas/FixedAdvanceShaper.h"

namespace engine {

FontMetrics FixedAdvanceShaper::Metrics(const FontAsset* /*font*/, float size) const {
  return {size * 0.8f, size * 0.2f, size};
}

void FixedAdvanceShaper::Shape(const FontAsset* /*font*/, float size, bool /*bold*/, std::u32string_view characters,
                               std::vector<float>& advances) const {
  advances.assign(characters.size(), size * advanceRatio_);
}

}  // namespace engine
