#include "engine/render/gl/FreeTypeShaper.h"

#include "engine/render/gl/FontLibrary.h"

namespace engine {

FreeTypeShaper::FreeTypeShaper(std::shared_ptr<FontLibrary> library) : library_(std::move(library)) {}

FontMetrics FreeTypeShaper::Metrics(const FontAsset* font, float size) const {
  const FontMetrics em = library_->MetricsEm(font);
  return {em.ascent * size, em.descent * size, em.lineHeight * size};
}

void FreeTypeShaper::Shape(const FontAsset* font, float size, bool bold, std::u32string_view characters,
                           std::vector<float>& advances) const {
  advances.resize(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    // A tab is as wide as a space (layout breaks lines at both); other control characters take no room.
    if (c == U'\t') {
      advances[i] = library_->AdvanceEm(library_->Resolve(font, U' '), bold) * size;
    } else if (c < 0x20) {
      advances[i] = 0.0f;
    } else {
      advances[i] = library_->AdvanceEm(library_->Resolve(font, c), bold) * size;
    }
  }
}

}  // namespace engine
