#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"

namespace engine {

class Texture2D;

/// GL copies of the textures drawn, uploaded at first use and dropped once the texture is gone. A texture whose
/// pixels change afterwards is uploaded again when its revision moves on (`Texture2D::MarkChanged`) or after
/// `Refresh`.
class TextureCache {
 public:
  explicit TextureCache(const GlApi& gl);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The GL texture of `texture`; the white one for null.
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  /// A 1 x 1 opaque white texture, for surfaces without one.
  GLuint White() const { return white_; }
  /// Uploads the texture's pixels again at its next use.
  void Refresh(const Texture2D* texture);
  /// Frees the copies of textures that no longer exist.
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<Texture2D> source;
    GLuint id = 0;
    std::uint64_t revision = 0;
  };

  const GlApi& gl_;
  GLuint white_ = 0;
  std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace engine
