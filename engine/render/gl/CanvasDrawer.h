#pragma once

#include <optional>

#include "engine/canvas/CanvasGroup.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
class TextQuads;
class TextureCache;
class Transform;
class UiBatch;

/// Draws the UI model: one canvas at a time, its tree depth-first in sibling order (later siblings on top), images
/// simple and filled, raw images, texts, with canvas groups' alpha multiplied down the tree and masks clipping their
/// children to their rectangle. Nested canvases that sort on their own are left to their own turn.
class CanvasDrawer {
 public:
  CanvasDrawer(UiBatch& batch, TextureCache& textures, TextQuads& text)
      : batch_(batch), textures_(textures), text_(text) {}

  /// Draws `canvas` through `viewProjection` (world to clip) onto a framebuffer of the given pixel size. The batch
  /// must have begun; what is added stays pending until the batch ends.
  void Draw(const Canvas& canvas, const Matrix4x4& viewProjection, int width, int height);

  /// True when drawing `canvas` as `Draw` would paint every pixel of the framebuffer opaquely: the canvas is a
  /// root canvas and, drawn, holds an untextured image at full alpha, clipped by no mask, whose rectangle covers
  /// the whole framebuffer. Nothing drawn before the canvas can show through it then.
  bool CoversOpaquely(const Canvas& canvas, const Matrix4x4& viewProjection, int width, int height);

  /// Graphics drawn since the counter was last reset.
  int Graphics() const { return graphics_; }
  void ResetCounters() { graphics_ = 0; }

 private:
  void Walk(const Transform& node, CanvasGroup::State state, std::optional<Rect> clip, bool isStart);
  /// The part of `CoversOpaquely` under `node`, with the visibility rules of `Walk`.
  bool Covers(const Transform& node, CanvasGroup::State state, bool isStart) const;
  bool ImageCovers(const Image& image, float alpha, const RectTransform& rect) const;
  void DrawGraphic(const Graphic& graphic, float alpha, const RectTransform& rect);
  void DrawImage(const Image& image, float alpha, const RectTransform& rect);
  void DrawRawImage(const RawImage& image, float alpha, const RectTransform& rect);
  void DrawText(const Text& text, float alpha, const RectTransform& rect);
  /// The rectangle's bounds on the framebuffer, in pixels.
  Rect PixelBounds(const RectTransform& rect) const;
  /// Framebuffer pixels per local unit along the local y axis of `toWorld`.
  float PixelsPerUnit(const Matrix4x4& toWorld) const;

  UiBatch& batch_;
  TextureCache& textures_;
  TextQuads& text_;
  Matrix4x4 viewProjection_;
  int width_ = 1;
  int height_ = 1;
  int graphics_ = 0;
};

}  // namespace engine
