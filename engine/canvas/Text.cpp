/*
 * Keeps a label's text and settings, and turns them into placed characters on demand. There are
 * two cached stages: Parsed strips the markup, and Layout places the result. Setters only clear
 * flags, so several changes in a row cost one layout at the next read. Link lookup and the shown
 * font size go through Layout and therefore see current values.
 */
#include "engine/canvas/Text.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/FontMaterial.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/FontAsset.h"
#include "engine/canvas/RectTransform.h"

namespace engine {

void Text::SetText(std::string text) {
  // Setting the same text again keeps both caches.
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void Text::SetFont(std::shared_ptr<FontAsset> font) {
  font_ = std::move(font);
  layoutValid_ = false;
}

void Text::SetFontSize(float size) {
  fontSize_ = size;
  layoutValid_ = false;
}

void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  layoutValid_ = false;
}

void Text::SetRichTextEnabled(bool enabled) {
  // The markup switch changes which characters are visible, so the parsed text must be redone as
  // well as the layout.
  richText_ = enabled;
  Invalidate();
}

void Text::SetWrap(bool wrap) {
  wrap_ = wrap;
  layoutValid_ = false;
}

void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  layoutValid_ = false;
}

void Text::SetBestFit(bool bestFit) {
  bestFit_ = bestFit;
  layoutValid_ = false;
}

void Text::SetMinFontSize(float size) {
  minFontSize_ = size;
  layoutValid_ = false;
}

float Text::ShownFontSize() const {
  // The shown size is a by-product of layout and may be out of date until this runs.
  Layout();
  return shownFontSize_;
}

const RichText& Text::Parsed() const {
  if (!parsedValid_) {
    parsed_ = richText_ ? RichText::Parse(text_) : RichText::Plain(text_);
    parsedValid_ = true;
    // Glyphs hold indices into the parsed characters, so an old layout must not outlive a new
    // parse.
    layoutValid_ = false;
  }
  return parsed_;
}

const TextLayoutResult& Text::Layout() const {
  // Must come before the validity test below, because parsing can clear the layout flag.
  const RichText& parsed = Parsed();
  const RectTransform* rect = GetRectTransform();
  const Rect localRect = rect ? rect->GetRect() : Rect::zero;
  CanvasSystem& system = CanvasSystem::Current();
  // Rectangle and shaper changes do not clear the flag, so both are compared with the values the
  // cached layout was made from.
  if (!layoutValid_ || !(localRect == layoutRect_) || layoutShaper_ != system.ShaperGeneration()) {
    TextLayoutSettings settings;
    settings.font = font_.get();
    settings.fontSize = fontSize_;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.lineSpacing = lineSpacing_;
    settings.rect = localRect;
    layout_ = TextLayout::Layout(parsed, system.Shaper(), settings);
    // Wrapped lines only grow downwards, so a wrapped text fits once its lines fit the height.
    auto fits = [&] {
      // The preferred width is measured without wrapping, so it says nothing about whether a
      // wrapped text fits.
      return layout_.preferredSize.y <= localRect.height && (wrap_ || layout_.preferredSize.x <= localRect.width);
    };
    // From size 14 with a minimum of 10 this tries 13, 12, 11 and 10; from 14.5 it stops at 10.5.
    // Each step is a complete new layout.
    while (bestFit_ && settings.fontSize - 1.0f >= minFontSize_ && !fits()) {
      settings.fontSize -= 1.0f;
      layout_ = TextLayout::Layout(parsed, system.Shaper(), settings);
    }
    shownFontSize_ = settings.fontSize;
    layoutRect_ = localRect;
    layoutShaper_ = system.ShaperGeneration();
    layoutValid_ = true;
  }
  return layout_;
}

std::optional<std::string> Text::LinkAt(Vector2 worldPoint) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return std::nullopt;
  const Vector3 local = rect->InverseTransformPoint({worldPoint.x, worldPoint.y, rect->Position().z});
  const TextGlyph* glyph = TextLayout::GlyphAt(Layout(), {local.x, local.y});
  if (!glyph) return std::nullopt;
  const RichTextRun* run = Parsed().RunAt(glyph->index);
  // A negative link index marks a run outside any link.
  if (!run || run->link < 0) return std::nullopt;
  return Parsed().Links()[static_cast<std::size_t>(run->link)].id;
}

std::string Text::Summary() const { return "text=\"" + ParsedText() + "\""; }

void Text::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  visitor.Field("text", text_);
  visitor.Field("font", font_);
  visitor.Field("material", material_);
  visitor.Field("fontSize", fontSize_);
  visitor.Field("alignment", alignment_);
  visitor.Field("richText", richText_);
  visitor.Field("wrap", wrap_);
  visitor.Field("lineSpacing", lineSpacing_);
  visitor.Field("bestFit", bestFit_);
  visitor.Field("minFontSize", minFontSize_);
}

}  // namespace engine
