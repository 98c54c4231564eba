#pragma once

#include <memory>

#include "engine/canvas/Graphic.h"
#include "engine/math/Rect.h"

namespace engine {

class Sprite;

/// A sprite (or a plain colour without one) stretched over the rectangle, or partly shown as a fill.
class Image final : public Graphic {
  ENGINE_TYPE(Image)

  /// Sliced and tiled sprites are drawn by the renderer; the model treats them like simple ones.
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical };
  /// Where a fill starts: Left or Bottom (0), Right or Top (1).
  enum class FillOrigin { Start = 0, End = 1 };

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  /// The shown share of a filled image, clamped to [0, 1].
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  /// Sizes the rectangle to the sprite's pixels (scaled by the canvas's reference density), anchors joined.
  /// Without a sprite nothing changes.
  void SetNativeSize();
  /// The part of the local rectangle that is drawn: all of it, or the filled share from the fill origin.
  Rect DrawnRect() const;

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { SetFillAmount(fillAmount_); }
  std::string Summary() const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine
