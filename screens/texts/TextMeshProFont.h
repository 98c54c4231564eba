#pragma once

#include <memory>

#include "engine/assets/AssetJson.h"
#include "engine/canvas/FontAsset.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/json/JsonRecord.h"
#include "screens/texts/Languages.h"

/// One language's font and its looks, by role. Texts that swap to this font keep the role of the look they had.
struct TextMeshProFont {
  Languages languageType = Languages::EN;
  std::shared_ptr<engine::FontAsset> fontAsset;
  std::shared_ptr<engine::FontMaterial> defaultFontMaterial;
  std::shared_ptr<engine::FontMaterial> blackOutlineFontMaterial;
  std::shared_ptr<engine::FontMaterial> titleFontMaterial;
  std::shared_ptr<engine::FontMaterial> titleUnderlayFontMaterial;
  std::shared_ptr<engine::FontMaterial> titleUnderlayBlackFontMaterial;
  std::shared_ptr<engine::FontMaterial> titleUnderlayBlueFontMaterial;
  std::shared_ptr<engine::FontMaterial> transparentOutline;

  ENGINE_RECORD(TextMeshProFont, languageType, fontAsset, defaultFontMaterial, blackOutlineFontMaterial,
                titleFontMaterial, titleUnderlayFontMaterial, titleUnderlayBlackFontMaterial,
                titleUnderlayBlueFontMaterial, transparentOutline)
};
