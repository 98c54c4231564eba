#pragma once

#include <memory>

#include "engine/canvas/TextShaper.h"

namespace engine {

class FontLibrary;

/// Measures texts with their real fonts through FreeType: each character advances by its glyph in the first font
/// of the text's chain that has it (see FontLibrary), so layouts match what the renderer draws.
class FreeTypeShaper final : public TextShaper {
 public:
  explicit FreeTypeShaper(std::shared_ptr<FontLibrary> library);

  FontMetrics Metrics(const FontAsset* font, float size) const override;
  void Shape(const FontAsset* font, float size, bool bold, std::u32string_view characters,
             std::vector<float>& advances) const override;

 private:
  std::shared_ptr<FontLibrary> library_;
};

}  // namespace engine
