/*
 * Hands a sprite to the renderer on the same object, looking that renderer up on demand so that a
 * sprite may arrive before Start has run.
 */
#include "race/decorations/DirectionArrow.h"

#include <utility>

#include "engine/render/SpriteRenderer.h"

void DirectionArrow::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("direction", direction);
}

void DirectionArrow::Start() { TakeRenderer(); }

void DirectionArrow::SetArrowSprite(std::shared_ptr<engine::Sprite> sprite) {
  TakeRenderer();
  if (engine::SpriteRenderer* target = renderer.Get()) target->SetSprite(std::move(sprite));
}

void DirectionArrow::TakeRenderer() {
  // A renderer once found is kept, while a failed lookup is tried again at the next call.
  if (!renderer) renderer = GetComponent<engine::SpriteRenderer>();
}
