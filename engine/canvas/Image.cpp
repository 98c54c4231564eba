/*
 * Works out the size and visible part of a sprite's rectangle. SetNativeSize writes to the rect
 * transform, while DrawnRect only computes a result from it and the fill settings.
 */
#include "engine/canvas/Image.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!sprite_ || !rect) return;
  const Canvas* canvas = GetCanvas();
  const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
  // A sprite 200 pixels wide at 200 pixels per unit, against a reference of 100, has density 2 and
  // becomes 100 wide. A sprite density of zero or less falls back to 1, which avoids dividing by
  // zero.
  const float density = sprite_->PixelsPerUnit() > 0.0f ? sprite_->PixelsPerUnit() / reference : 1.0f;
  // Joined first, because the size delta equals the size only when the anchors coincide.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(sprite_->PixelRect().Size() / density);
}

Rect Image::DrawnRect() const {
  const RectTransform* rectTransform = GetRectTransform();
  Rect rect = rectTransform ? rectTransform->GetRect() : Rect::zero;
  if (type_ != Type::Filled) return rect;
  const float fillAmount = Mathf::Clamp01(fillAmount_);  // a loaded value may be out of range
  const bool fromEnd = fillOrigin_ == FillOrigin::End;
  if (fillMethod_ == FillMethod::Horizontal) {
    const float width = rect.width * fillAmount;
    // The far edge must be read before the width changes. For x 0, width 200 and fill 0.25, the
    // part drawn from the end starts at 150 and is 50 wide.
    if (fromEnd) rect.x = rect.XMax() - width;
    rect.width = width;
  } else {
    const float height = rect.height * fillAmount;
    if (fromEnd) rect.y = rect.YMax() - height;
    rect.height = height;
  }
  return rect;
}

std::string Image::Summary() const { return sprite_ ? "sprite=" + sprite_->Name() : std::string(); }

void Image::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  visitor.Field("sprite", sprite_);
  visitor.Field("type", type_);
  visitor.Field("fillMethod", fillMethod_);
  visitor.Field("fillOrigin", fillOrigin_);
  // Visited as a raw value that bypasses SetFillAmount; OnFieldsLoaded clamps it afterwards.
  visitor.Field("fillAmount", fillAmount_);
  visitor.Field("preserveAspect", preserveAspect_);
}

}  // namespace engine
