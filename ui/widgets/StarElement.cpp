/*
 * Switches one optional object on or off from the flag its star receives, leaving everything else
 * in the element untouched.
 */
#include "ui/widgets/StarElement.h"

#include "engine/assets/FieldVisitor.h"

namespace Corvane::Utils::UI {
void StarElement::OnSetUp(const bool& filled) {
  if (engine::GameObject* star = activeStar.Get()) star->SetActive(filled);
}

void StarElement::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("activeStar", activeStar);
}
}  // namespace Corvane::Utils::UI
