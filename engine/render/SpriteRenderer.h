#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite;

/// Shows a sprite in the world, lying in the object's x-y plane around the sprite's pivot: one world unit per
/// `PixelsPerUnit` pixels of the sprite, times the object's scale. The model keeps the sprite and its size; drawing
/// it is the renderer's.
class SpriteRenderer final : public Behaviour {
  ENGINE_TYPE(SpriteRenderer)

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  /// The sprite's size in local units (its pixel size over its pixels per unit); zero without a sprite.
  Vector2 LocalSize() const;

  void Describe(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
