/*
 * Describes a raw image: a short text for summaries, and its texture and UV rectangle for field
 * visitors.
 */
#include "engine/canvas/RawImage.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Texture2D.h"

namespace engine {

// No texture gives an empty summary; a texture without a name still shows up.
std::string RawImage::Summary() const {
  if (!texture_) return {};
  return "texture=" + (texture_->Name().empty() ? std::string("(unnamed)") : texture_->Name());
}

void RawImage::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  visitor.Field("texture", texture_);
  visitor.Field("uvRect", uvRect_);
}

}  // namespace engine
