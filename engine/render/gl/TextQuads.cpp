/*
 * Places textured quads for a text's visible glyphs, and for their effect copies, into a UiBatch.
 * Emit first builds a list of passes from the style's material, then runs the whole text through
 * each pass in turn, taking bitmaps from the atlas in pixels and scaling them to layout units. The
 * batch must be between Begin and End, as quads may be drawn while others are still being added.
 */
#include "engine/render/gl/TextQuads.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/TextLayout.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/UiBatch.h"

namespace engine {

namespace {

struct Offset {
  float x;
  float y;
};

}  // namespace

int TextQuads::Emit(const RichText& text, const TextLayoutResult& layout, const TextStyle& style,
                    const Matrix4x4& toWorld, int pixelSize, UiBatch& batch) {
  if (layout.glyphs.empty() || pixelSize <= 0 || style.color.a <= 0.0f) return 0;
  // Converts atlas pixels to layout units: font size 14 rendered at 28 pixels per em gives 0.5
  // units per pixel.
  const float unitsPerPixel = style.fontSize / static_cast<float>(pixelSize);
  const FontMetrics em = library_.MetricsEm(style.font);
  const float ascent = em.ascent * style.fontSize;
  const float descent = em.descent * style.fontSize;
  const FontMaterial* material = style.material;
  const Color face = material ? material->faceColor : Color::white;

  // The passes: underlay, outline (eight shifted copies), face.
  struct Pass {
    Color color;
    bool tinted;  // multiplied by the character's colour (the face) or drawn in its own colour
    std::vector<Offset> offsets;
  };
  std::vector<Pass> passes;
  if (material && material->underlayColor.a > 0.0f) {
    const float shift = 0.1f * static_cast<float>(pixelSize) * unitsPerPixel;
    passes.push_back(
        {material->underlayColor, false, {{material->underlayOffset.x * shift, material->underlayOffset.y * shift}}});
  }
  if (material && material->outlineWidth > 0.0f && material->outlineColor.a > 0.0f) {
    // Rounded to whole pixels and at least one, so a thin outline stays visible: width 0.2 at 40
    // pixels per em gives 2 pixels, while 0.05 at 20 gives 0.25, which rounds to 0 and is raised
    // to 1.
    const float width =
        std::max(1.0f, std::round(material->outlineWidth * 0.25f * static_cast<float>(pixelSize))) * unitsPerPixel;
    Pass outline{material->outlineColor, false, {}};
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0)
          outline.offsets.push_back({static_cast<float>(dx) * width, static_cast<float>(dy) * width});
      }
    }
    passes.push_back(std::move(outline));
  }
  passes.push_back({face, true, {{0.0f, 0.0f}}});

  int quads = 0;
  for (const Pass& pass : passes) {
    for (const TextGlyph& glyph : layout.glyphs) {
      const char32_t c = glyph.character;
      if (c == U' ' || c == U'\t' || c < 0x20) continue;
      const RichTextRun* run = text.RunAt(glyph.index);
      const bool bold = run && run->bold;
      Color color = run && run->color ? *run->color : style.color;
      if (run && run->color) color.a *= style.color.a;  // a colour tag keeps the widget's fading
      // Underlay and outline ignore the character's colour but still fade with the style: material
      // alpha 0.5 at style alpha 0.5 draws at 0.25.
      color = pass.tinted ? color * pass.color : pass.color.WithAlpha(pass.color.a * style.color.a);
      if (color.a <= 0.0f) continue;

      const GlyphAtlas::Entry& entry = atlas_.Get(library_.Resolve(style.font, c), pixelSize, bold);
      if (entry.width <= 0 || entry.height <= 0) continue;
      // Centres the span of ascent plus descent in the box, y up: height 30 at y 0 with ascent 15
      // and descent 5 leaves 5 below and puts the baseline at 10.
      const float baseline = glyph.box.y + (glyph.box.height - (ascent + descent)) * 0.5f + descent;
      for (const Offset& offset : pass.offsets) {
        const float x0 = glyph.box.x + static_cast<float>(entry.left) * unitsPerPixel + offset.x;
        // The bitmap's top edge is measured up from the baseline, so its bottom edge follows by
        // subtracting the height.
        const float y1 = baseline + static_cast<float>(entry.top) * unitsPerPixel + offset.y;
        const float x1 = x0 + static_cast<float>(entry.width) * unitsPerPixel;
        const float y0 = y1 - static_cast<float>(entry.height) * unitsPerPixel;
        const std::array<Vector3, 4> corners = {
            toWorld.MultiplyPoint3x4({x0, y0, 0.0f}), toWorld.MultiplyPoint3x4({x0, y1, 0.0f}),
            toWorld.MultiplyPoint3x4({x1, y1, 0.0f}), toWorld.MultiplyPoint3x4({x1, y0, 0.0f})};
        batch.Quad(atlas_.Texture(), UiTextureMode::Coverage, corners, entry.uv, color);
        ++quads;
      }
    }
  }
  return quads;
}

}  // namespace engine
