#pragma once

#include <memory>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/Texture2D.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"

/// One entry of the texture-to-colour table.
struct MatColorPair {
  std::shared_ptr<engine::Texture2D> texture;
  engine::Color color = engine::Color::red;

  ENGINE_RECORD(MatColorPair, texture, color)
};

/// The racers' texture-to-colour table: a racer's colour (its name in the elimination notice) is the colour paired
/// with its shirt texture.
class MaterialColorPair {
 public:
  std::vector<MatColorPair> colors;

  /// The colour of the first pair holding `texture`; pure red when none does.
  engine::Color GetColorOfTexture(const std::shared_ptr<engine::Texture2D>& texture) const;

  ENGINE_RECORD(MaterialColorPair, colors)
};
