#pragma once

#include <memory>
#include <string>

#include "engine/canvas/RichText.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class FontAsset;
class FontMaterial;

/// A text label placed in the 3D world on a plain transform (names and ranks over racers). `fontSize` is in world
/// units per line; the renderer draws it facing the transform's forward axis.
class WorldText final : public Behaviour {
  ENGINE_TYPE(WorldText)

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  /// The characters as shown, markup removed.
  RichText Parsed() const { return RichText::Parse(text_); }
  const std::shared_ptr<FontAsset>& Font() const { return font_; }
  void SetFont(std::shared_ptr<FontAsset> font) { font_ = std::move(font); }
  const std::shared_ptr<FontMaterial>& Material() const { return material_; }
  void SetMaterial(std::shared_ptr<FontMaterial> material) { material_ = std::move(material); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  Color GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

  void Describe(FieldVisitor& visitor) override;

 private:
  std::string text_;
  std::shared_ptr<FontAsset> font_;
  std::shared_ptr<FontMaterial> material_;
  float fontSize_ = 1.0f;
  Color color_ = Color::white;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
