/*
 * Lists the label's serialised fields, after those of Behaviour, so that one description serves
 * loading, cloning and validation; the names given here are the field keys.
 */
#include "engine/canvas/WorldText.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/FontAsset.h"
#include "engine/canvas/FontMaterial.h"

namespace engine {

void WorldText::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("text", text_);
  visitor.Field("font", font_);
  visitor.Field("material", material_);
  visitor.Field("fontSize", fontSize_);
  visitor.Field("color", color_);
  visitor.Field("alignment", alignment_);
}

}  // namespace engine
