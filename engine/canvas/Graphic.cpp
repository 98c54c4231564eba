/*
 * Links a drawable to its rectangle and canvas, both looked up anew on each call rather than
 * cached, so reparenting needs no update here.
 */
#include "engine/canvas/Graphic.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
  for (Transform* t = GetTransform(); t; t = t->Parent()) {
    Canvas* canvas = Canvas::On(t);
    // A disabled canvas does not end the walk; an enabled one further up still counts.
    if (canvas && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

void Graphic::Awake() { RectTransform::InvalidatePartsOf(GetTransform()); }

void Graphic::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

// Tests the rectangle only: the raycastTarget and enabled checks are left to the caller.
bool Graphic::Raycast(Vector2 worldPoint) const {
  const RectTransform* rect = GetRectTransform();
  return rect && rect->ContainsWorldPoint(worldPoint);
}

void Graphic::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("color", color_);
  visitor.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
