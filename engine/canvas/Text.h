#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/canvas/TextLayout.h"

namespace engine {

class FontAsset;
class FontMaterial;

/// A text label in a rectangle. With rich text on, the markup subset (`<b>`, `<color=#RRGGBB>`, `<link="id">`) is
/// interpreted; the layout comes from the canvas system's shaper and is cached until the text, its settings, its
/// rectangle or the shaper change.
class Text final : public Graphic {
  ENGINE_TYPE(Text)

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  const std::shared_ptr<FontAsset>& Font() const { return font_; }
  void SetFont(std::shared_ptr<FontAsset> font);
  /// The look the font is drawn with; screens swap it along with the font.
  const std::shared_ptr<FontMaterial>& Material() const { return material_; }
  void SetMaterial(std::shared_ptr<FontMaterial> material) { material_ = std::move(material); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool RichTextEnabled() const { return richText_; }
  void SetRichTextEnabled(bool enabled);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  /// With best fit on, a text too large for its rectangle is shown smaller, one unit at a time, down to
  /// `MinFontSize`; below that it overflows as any text does.
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool bestFit);
  float MinFontSize() const { return minFontSize_; }
  void SetMinFontSize(float size);
  /// The size the characters are laid out and drawn at: `FontSize`, or less when best fit shrinks the text.
  float ShownFontSize() const;

  /// The characters as shown, markup removed.
  const RichText& Parsed() const;
  std::string ParsedText() const { return Parsed().PlainText(); }
  /// The placed characters, in the rectangle's local space.
  const TextLayoutResult& Layout() const;
  float PreferredWidth() const { return Layout().preferredSize.x; }
  float PreferredHeight() const { return Layout().preferredSize.y; }
  /// The id of the link whose characters lie under `worldPoint`, or empty.
  std::optional<std::string> LinkAt(Vector2 worldPoint) const;

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { Invalidate(); }
  std::string Summary() const override;

 private:
  void Invalidate() { parsedValid_ = layoutValid_ = false; }

  std::string text_;
  std::shared_ptr<FontAsset> font_;
  std::shared_ptr<FontMaterial> material_;
  float fontSize_ = 14.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
  bool bestFit_ = false;
  float minFontSize_ = 10.0f;

  mutable float shownFontSize_ = 14.0f;
  mutable RichText parsed_;
  mutable bool parsedValid_ = false;
  mutable TextLayoutResult layout_;
  mutable bool layoutValid_ = false;
  mutable Rect layoutRect_;
  mutable unsigned layoutShaper_ = 0;
};

}  // namespace engine
