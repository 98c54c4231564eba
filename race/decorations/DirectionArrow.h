#pragma once

#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "race/decorations/ArrowDirection.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

/// An arrow painted on the course, pointing at `direction`; its sprite comes from the level's arrow colour.
class DirectionArrow : public engine::Behaviour {
  ENGINE_TYPE(DirectionArrow)

  ArrowDirection direction = ArrowDirection::cc0;
  /// Its sprite renderer, taken on its first frame or at the first sprite it is given.
  engine::ObjectRef<engine::SpriteRenderer> renderer;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
  void SetArrowSprite(std::shared_ptr<engine::Sprite> sprite);

 private:
  void TakeRenderer();
};
