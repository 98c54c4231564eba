#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

/// A picture for images: a region of a texture, with the pivot and density sprites are authored with.
class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<const Texture> texture, const Rect& pixelRect,
         Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f)
      : name_(std::move(name)), texture_(std::move(texture)), rect_(pixelRect), pivot_(pivot),
        pixelsPerUnit_(pixelsPerUnit) {}

  const std::string& Name() const { return name_; }
  /// May be null for a sprite that only has a size (tests, headless placeholders).
  const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
  /// The region of the texture, in pixels.
  const Rect& PixelRect() const { return rect_; }
  /// Normalised within the region.
  Vector2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
