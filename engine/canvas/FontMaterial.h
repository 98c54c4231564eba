#pragma once

#include <memory>

#include "engine/assets/AssetJson.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/canvas/FontAsset.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A look of one font (face, outline, underlay) as texts reference it, authored as a data asset. The renderer draws
/// the look; the model keeps which material a text uses, so screens can swap the font and keep the matching look.
class FontMaterial : public ScriptableObject {
 public:
  FontMaterial() = default;
  FontMaterial(std::string name, std::shared_ptr<FontAsset> fontAsset) : font(std::move(fontAsset)) {
    SetName(std::move(name));
  }

  std::shared_ptr<FontAsset> font;
  Color faceColor = Color::white;
  Color outlineColor = Color::black;
  /// In font units of the line height, 0 for none.
  float outlineWidth = 0.0f;
  Color underlayColor = Color::clear;
  Vector2 underlayOffset;

  ENGINE_RECORD(FontMaterial, font, faceColor, outlineColor, outlineWidth, underlayColor, underlayOffset)
};

}  // namespace engine
