/*
 * Keeps a GL copy per engine texture, keyed by address, with a weak reference and a revision to
 * tell whether the copy still matches. Get uploads, rewrites or reuses a copy, while Refresh and
 * Prune discard them. The destructor makes GL calls too, so the context must outlive the cache.
 */
#include "engine/render/gl/TextureCache.h"

#include "engine/assets/Texture2D.h"

namespace engine {

namespace {

GLuint Upload(const GlApi& gl, int width, int height, const void* pixels) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The default minifying filter expects mipmaps; limiting the texture to level 0 keeps it
  // complete without them.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return id;
}

}  // namespace

TextureCache::TextureCache(const GlApi& gl) : gl_(gl) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Upload(gl_, 1, 1, white);
}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) gl_.DeleteTextures(1, &entry.id);
  gl_.DeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return white_;
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    // An address alone does not identify a texture, since a new one may reuse it, so the weak
    // reference must still lead to the same object. An id of 0 marks a refreshed entry.
    if (it->second.source.lock() == texture && it->second.id != 0) {
      if (it->second.revision == texture->Revision()) return it->second.id;
      // The same texture with new pixels (a video): rewrite the GL copy in place.
      gl_.BindTexture(GL_TEXTURE_2D, it->second.id);
      gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Counts on the size being that of the first upload, as this call does not reallocate
      // storage.
      gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->Pixels().data());
      it->second.revision = texture->Revision();
      return it->second.id;
    }
    // Another texture at the address of one that is gone, or a refresh.
    if (it->second.id) gl_.DeleteTextures(1, &it->second.id);
    entries_.erase(it);
  }
  const GLuint id = Upload(gl_, texture->Width(), texture->Height(), texture->Pixels().data());
  entries_.emplace(texture.get(), Entry{texture, id, texture->Revision()});
  return id;
}

void TextureCache::Refresh(const Texture2D* texture) {
  if (auto it = entries_.find(texture); it != entries_.end()) {
    gl_.DeleteTextures(1, &it->second.id);
    // The entry stays with id 0, which sends the next Get to a new upload; if Prune meets it
    // first, GL ignores deleting texture 0.
    it->second.id = 0;
  }
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      gl_.DeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
