#pragma once

#include <memory>

#include "engine/canvas/Graphic.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

/// A whole texture (or a region of it, in normalised coordinates) over the rectangle: downloaded pictures, video.
class RawImage final : public Graphic {
  ENGINE_TYPE(RawImage)

  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
  const Rect& UvRect() const { return uvRect_; }
  void SetUvRect(const Rect& rect) { uvRect_ = rect; }

  std::string Summary() const override;
  void Describe(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
