#pragma once

#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"

/// A theme of the older, texture-based form.
struct LevelTheme {
  std::shared_ptr<engine::Texture2D> sideTexture;
  std::shared_ptr<engine::Texture2D> groundTexture;
  std::shared_ptr<engine::Texture2D> bgTexture;
  engine::Color onlyOneColor = engine::Color::white;
  engine::Color gradientTopColor = engine::Color::white;
  engine::Color gradientBottomColor = engine::Color::white;
  /// Position in the manager's `backgroundImages` of the background object shown with the theme.
  int backgroundIndex = 0;

  ENGINE_RECORD(LevelTheme, sideTexture, groundTexture, bgTexture, onlyOneColor, gradientTopColor, gradientBottomColor,
                backgroundIndex)
};
