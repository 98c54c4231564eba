/*
 * Turns one canvas's tree into textured quads and text in the shared batch. Draw stores the
 * projection and framebuffer size that PixelBounds and PixelsPerUnit read, so both helpers are
 * valid only for the canvas being drawn. It collects the group state and mask clip from above the
 * canvas, and Walk hands both down by value, so what one branch changes never reaches its
 * siblings. Quads are passed on in world space, while clips are rectangles in framebuffer pixels.
 */
#include "engine/render/gl/CanvasDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/gl/TextQuads.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiBatch.h"

namespace engine {

namespace {

// No clip means unlimited, so the rectangle itself is the result. Rectangles that don't meet give
// zero size, never a negative one: x 0 to 100 with 150 to 200 gives xMin 150 and xMax 150.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& rect) {
  if (!clip) return rect;
  const float xMin = std::max(clip->XMin(), rect.XMin());
  const float yMin = std::max(clip->YMin(), rect.YMin());
  const float xMax = std::max(xMin, std::min(clip->XMax(), rect.XMax()));
  const float yMax = std::max(yMin, std::min(clip->YMax(), rect.YMax()));
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// A missing clip is not empty: it lets everything through.
bool IsEmpty(const std::optional<Rect>& clip) { return clip && (clip->width <= 0.0f || clip->height <= 0.0f); }

// The order is bottom left, top left, top right, bottom right along the local axes.
std::array<Vector3, 4> Corners(const Matrix4x4& toWorld, const Rect& local) {
  return {toWorld.MultiplyPoint3x4({local.XMin(), local.YMin(), 0.0f}),
          toWorld.MultiplyPoint3x4({local.XMin(), local.YMax(), 0.0f}),
          toWorld.MultiplyPoint3x4({local.XMax(), local.YMax(), 0.0f}),
          toWorld.MultiplyPoint3x4({local.XMax(), local.YMin(), 0.0f})};
}

/// The part of `uv` that the share `part` of `whole` covers.
Rect SubUv(const Rect& uv, const Rect& whole, const Rect& part) {
  // Example: with uv running from 0.5 to 1 in x, a part covering the left quarter of the whole
  // gets 0.5 to 0.625.
  if (whole.width == 0.0f || whole.height == 0.0f) return uv;
  const float x0 = (part.XMin() - whole.XMin()) / whole.width;
  const float x1 = (part.XMax() - whole.XMin()) / whole.width;
  const float y0 = (part.YMin() - whole.YMin()) / whole.height;
  const float y1 = (part.YMax() - whole.YMin()) / whole.height;
  return Rect::MinMaxRect(uv.x + uv.width * x0, uv.y + uv.height * y0, uv.x + uv.width * x1, uv.y + uv.height * y1);
}

/// `part` of `whole` moved into `target` at the same proportions.
Rect MapInto(const Rect& whole, const Rect& part, const Rect& target) {
  if (whole.width == 0.0f || whole.height == 0.0f) return target;
  const float sx = target.width / whole.width;
  const float sy = target.height / whole.height;
  return Rect(target.x + (part.x - whole.x) * sx, target.y + (part.y - whole.y) * sy, part.width * sx,
              part.height * sy);
}

}  // namespace

void CanvasDrawer::Draw(const Canvas& canvas, const Matrix4x4& viewProjection, int width, int height) {
  viewProjection_ = viewProjection;
  // At least one pixel each way, so that the conversion from clip space never collapses to zero
  // size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  const Transform* start = canvas.GetTransform();
  // A nested canvas drawn on its own still takes the groups and masks above it.
  CanvasGroup::State state;
  std::optional<Rect> clip;
  if (const Transform* parent = start->Parent()) {
    state = CanvasGroup::StateOf(*parent->GetGameObject());
    for (const Transform* t = parent; t; t = t->Parent()) {
      const auto* rect = dynamic_cast<const RectTransform*>(t);
      // Plain transforms are passed over and the climb goes on, whereas Walk drops the whole
      // subtree at such a node.
      if (!rect) continue;
      if (const Mask* mask = rect->UiParts().mask.Get(); mask && mask->Enabled())
        clip = Intersect(clip, PixelBounds(*rect));
    }
  }
  if (IsEmpty(clip)) return;
  Walk(*start, state, clip, true);
}

// Draws a node before its children, so children land on top. Each early return drops the whole
// subtree, which is why testing the node's own active flag is enough below the start.
void CanvasDrawer::Walk(const Transform& node, CanvasGroup::State state, std::optional<Rect> clip, bool isStart) {
  const GameObject* object = node.GetGameObject();
  if (!object->ActiveSelf()) return;
  const auto* rect = dynamic_cast<const RectTransform*>(&node);
  if (!rect) return;
  rect->ApplyPending();
  const RectTransform::Parts& parts = rect->UiParts();
  // A disabled nested canvas hides its subtree, and one that sorts on its own gets its own Draw.
  // The start is exempt, or such a canvas would return here during that very call.
  if (!isStart) {
    if (const Canvas* canvas = parts.canvas.Get()) {
      if (!canvas->Enabled() || canvas->SortsOnItsOwn()) return;
    }
  }
  if (const CanvasGroup* group = parts.group.Get(); group && group->Enabled()) state = group->Apply(state);
  if (state.alpha <= 0.0f) return;

  const Mask* mask = parts.mask.Get();
  // A disabled mask counts as none: its graphic shows and its children are not clipped by it.
  if (mask && !mask->Enabled()) mask = nullptr;
  if (const Graphic* graphic = parts.graphic.Get();
      graphic && graphic->Enabled() && !(mask && !mask->ShowMaskGraphic())) {
    // This is still the clip from above: the node's own mask narrows it only afterwards, for the
    // children. A mask that hides its graphic still clips them.
    batch_.SetClip(clip);
    DrawGraphic(*graphic, state.alpha, *rect);
  }
  if (mask) {
    clip = Intersect(clip, PixelBounds(*rect));
    if (IsEmpty(clip)) return;
  }
  for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.GetChild(i), state, clip, false);
}

void CanvasDrawer::DrawGraphic(const Graphic& graphic, float alpha, const RectTransform& rect) {
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    DrawImage(*image, alpha, rect);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    DrawRawImage(*raw, alpha, rect);
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    DrawText(*text, alpha, rect);
  } else {
    return;
  }
  // Counts graphics of a known kind, including those whose draw method returned early without
  // adding a quad.
  ++graphics_;
}

// Works with three rectangles: the whole one, the part of it that DrawnRect leaves, and the one
// shown after fitting the sprite's aspect. The drawn part is moved into the shown rectangle, and
// the same share is cut from the uv, so a partly filled image is cropped and not squeezed.
void CanvasDrawer::DrawImage(const Image& image, float alpha, const RectTransform& rect) {
  Color color = image.GetColor();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  const Rect whole = rect.GetRect();
  Rect drawn = image.DrawnRect();
  Rect uv(0.0f, 0.0f, 1.0f, 1.0f);
  GLuint texture = textures_.White();
  const Sprite* sprite = image.GetSprite().get();
  if (sprite && sprite->GetTexture()) {
    const Texture2D& pixels = *sprite->GetTexture();
    const Rect& region = sprite->PixelRect();
    const float w = static_cast<float>(pixels.Width());
    const float h = static_cast<float>(pixels.Height());
    // From pixels to shares of the texture: a region at x 64, 32 wide, in a 256 pixel wide texture
    // gives x 0.25 and width 0.125.
    uv = Rect(region.x / w, region.y / h, region.width / w, region.height / h);
    texture = textures_.Get(sprite->GetTexture());
  }
  Rect shown = whole;
  if (image.PreserveAspect() && sprite && sprite->PixelRect().width > 0.0f && sprite->PixelRect().height > 0.0f &&
      whole.width > 0.0f && whole.height > 0.0f) {
    // The sprite's shape, as large as fits, centred in the rectangle.
    const float aspect = sprite->PixelRect().width / sprite->PixelRect().height;
    // A 200 x 100 rectangle with a square sprite is too wide (2 > 1), so the sprite is shown 100
    // wide, moved in by 50.
    if (whole.width / whole.height > aspect) {
      shown.width = whole.height * aspect;
      shown.x = whole.x + (whole.width - shown.width) * 0.5f;
    } else {
      shown.height = whole.width / aspect;
      shown.y = whole.y + (whole.height - shown.height) * 0.5f;
    }
  }
  const Rect drawnShown = MapInto(whole, drawn, shown);
  if (drawnShown.width == 0.0f || drawnShown.height == 0.0f) return;
  batch_.Quad(texture, UiTextureMode::Rgba, Corners(rect.LocalToWorldMatrix(), drawnShown), SubUv(uv, whole, drawn),
              color);
}

void CanvasDrawer::DrawRawImage(const RawImage& image, float alpha, const RectTransform& rect) {
  Color color = image.GetColor();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  const GLuint texture = textures_.Get(image.GetTexture());
  batch_.Quad(texture, UiTextureMode::Rgba, Corners(rect.LocalToWorldMatrix(), rect.GetRect()), image.UvRect(), color);
}

void CanvasDrawer::DrawText(const Text& text, float alpha, const RectTransform& rect) {
  Color color = text.GetColor();
  color.a *= alpha;
  if (color.a <= 0.0f || text.GetText().empty()) return;
  const Matrix4x4& toWorld = rect.LocalToWorldMatrix();
  const float fontSize = text.ShownFontSize();
  // Glyphs are rasterized at their size on the framebuffer, so scaled text stays sharp: size 20 at
  // 1.5 pixels per unit asks for 30. The lower bound keeps tiny text from rounding to 0.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * PixelsPerUnit(toWorld))), 1, 400);
  TextStyle style;
  style.font = text.Font().get();
  style.fontSize = fontSize;
  style.color = color;
  style.material = text.Material().get();
  // The material's font is used only when the text names none.
  if (!style.font && style.material) style.font = style.material->font.get();
  text_.Emit(text.Parsed(), text.Layout(), style, toWorld, pixelSize, batch_);
}

// Projects the four corners and takes the upright box around them, so a rotated mask clips to its
// bounding box and not to its slanted edges.
Rect CanvasDrawer::PixelBounds(const RectTransform& rect) const {
  float xMin = 0.0f;
  float yMin = 0.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;
  bool first = true;
  for (const Vector3& corner : rect.GetWorldCorners()) {
    const Vector4 clip = viewProjection_ * Vector4(corner.x, corner.y, corner.z, 1.0f);
    // A corner at or behind the camera plane gets a tiny positive w, which pushes it far out on
    // its own side instead of mirroring it.
    const float w = clip.w > 1e-6f ? clip.w : 1e-6f;
    const float x = (clip.x / w + 1.0f) * 0.5f * static_cast<float>(width_);
    const float y = (clip.y / w + 1.0f) * 0.5f * static_cast<float>(height_);
    if (first) {
      xMin = xMax = x;
      yMin = yMax = y;
      first = false;
    } else {
      xMin = std::min(xMin, x);
      xMax = std::max(xMax, x);
      yMin = std::min(yMin, y);
      yMax = std::max(yMax, y);
    }
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// Measures the projected distance between the local origin and one unit up. Under perspective this
// is the scale at the origin, applied to the whole text.
float CanvasDrawer::PixelsPerUnit(const Matrix4x4& toWorld) const {
  auto toPixels = [&](const Vector3& local) {
    const Vector3 world = toWorld.MultiplyPoint3x4(local);
    const Vector4 clip = viewProjection_ * Vector4(world.x, world.y, world.z, 1.0f);
    const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vector2{(clip.x / w + 1.0f) * 0.5f * static_cast<float>(width_),
                   (clip.y / w + 1.0f) * 0.5f * static_cast<float>(height_)};
  };
  return (toPixels({0.0f, 1.0f, 0.0f}) - toPixels(Vector3::zero)).Magnitude();
}

}  // namespace engine
