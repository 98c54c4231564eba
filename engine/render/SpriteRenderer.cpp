/*
 * Keeps a sprite and derives its local size: 200 x 100 pixels at 100 pixels per unit give 2 x 1
 * units.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Sprite.h"

namespace engine {

Vector2 SpriteRenderer::LocalSize() const {
  if (!sprite_ || sprite_->PixelsPerUnit() <= 0.0f) return {};
  return sprite_->PixelRect().Size() / sprite_->PixelsPerUnit();
}

void SpriteRenderer::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("sprite", sprite_);
}

}  // namespace engine
