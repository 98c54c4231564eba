#pragma once

#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"

/// A theme of the newer, colour-based form.
struct LevelNewTheme {
  engine::Color groundColor = engine::Color::white;
  engine::Color sideLineColor = engine::Color::white;
  engine::Color capsuleColor = engine::Color::white;
  std::shared_ptr<engine::Texture2D> bgTexture;
  engine::Color onlyOneColor = engine::Color::white;
  engine::Color gradientTopColor = engine::Color::white;
  engine::Color gradientBottomColor = engine::Color::white;
  /// Position in the manager's `backgroundImages` of the background object shown with the theme.
  int backgroundIndex = 0;

  ENGINE_RECORD(LevelNewTheme, groundColor, sideLineColor, capsuleColor, bgTexture, onlyOneColor, gradientTopColor,
                gradientBottomColor, backgroundIndex)
};
