/*
 * Loads an image as a texture and wraps the whole of it in a sprite, or returns null when no
 * texture results.
 */
#include "engine/canvas/Sprite.h"

namespace engine {

std::shared_ptr<Asset> AssetLoader<Sprite>::Load(const AssetSource& source) {
  auto texture = std::dynamic_pointer_cast<Texture2D>(loaders::LoadTexture(source));
  if (!texture) return nullptr;
  // The size must be read before the texture pointer is moved away below.
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  return std::make_shared<Sprite>(source.name, std::move(texture), whole);
}

}  // namespace engine
