#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A picture for images: a region of a texture, with the pivot and density sprites are authored with. Loaded from
/// an image file under the assets folder it is the whole texture, pivot at the centre, 100 pixels per unit.
class Sprite : public Asset {
 public:
  Sprite(std::string name, std::shared_ptr<Texture2D> texture, const Rect& pixelRect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f)
      : texture_(std::move(texture)), rect_(pixelRect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
    SetName(std::move(name));
  }

  /// May be null for a sprite that only has a size (tests, headless placeholders).
  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  /// The region of the texture, in pixels.
  const Rect& PixelRect() const { return rect_; }
  /// Normalised within the region.
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

template <>
struct AssetLoader<Sprite> {
  static constexpr std::string_view kind = "sprite";
  static bool Accepts(const std::filesystem::path& file) { return loaders::IsImage(file); }
  static std::shared_ptr<Asset> Load(const AssetSource& source);
};

}  // namespace engine
