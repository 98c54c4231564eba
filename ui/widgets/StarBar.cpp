/*
 * Turns a (current, total) pair into one flag per star and lets the element set lay out a
 * StarElement for each.
 */
#include "ui/widgets/StarBar.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/widgets/StarElement.h"

#include <vector>

namespace Corvane::Utils::UI {
void StarBar::OnSetUp(const std::pair<int, int>& progress) {
  ElementSet* set = starsSet.Get();
  if (set == nullptr) return;
  const auto [current, total] = progress;
  std::vector<bool> filled;
  // For (2, 5) the flags are true, true, false, false, false; a current above total fills every
  // star.
  for (int star = 0; star < total; ++star) filled.push_back(star < current);
  set->SetUp<StarElement, bool>(filled);
}

void StarBar::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("starsSet", starsSet);
}
}  // namespace Corvane::Utils::UI
