#include "ui/widgets/StarBar.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/widgets/StarElement.h"

#include <ranges>

namespace Corvane::Utils::UI {
void StarBar::OnSetUp(const std::pair<int, int>& progress) {
  ElementSet* set = starsSet.Get();
  if (set == nullptr) return;
  const auto [current, total] = progress;
  const auto filled = std::views::iota(0, total < 0 ? 0 : total) |
                      std::views::transform([current = current](int star) { return star < current; });
  set->SetUp<StarElement, bool>(filled);
}

void StarBar::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("starsSet", starsSet);
}
}  // namespace Corvane::Utils::UI
