#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

/// Scrolls the main texture of its renderer's own material by `scrollSpeed` texture units per second along the
/// switched-on axes (both move together); with both off the texture stays still.
class ScrollTexture : public engine::Behaviour {
  ENGINE_TYPE(ScrollTexture)

  float scrollSpeed = 0.05f;
  bool scrollHorizontally = true;
  bool scrollVertically = true;
  /// The texture offset as last read.
  engine::Vector2 value;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
};
