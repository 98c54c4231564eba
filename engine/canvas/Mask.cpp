/*
 * Waking or destroying a mask drops the UI parts cached by its object's rect transform, so the
 * next UiParts() call searches the components again.
 */
#include "engine/canvas/Mask.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/RectTransform.h"

namespace engine {

void Mask::Awake() { RectTransform::InvalidatePartsOf(GetTransform()); }

void Mask::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

void Mask::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("showMaskGraphic", showMaskGraphic_);
}

}  // namespace engine
