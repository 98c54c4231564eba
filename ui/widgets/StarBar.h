#pragma once

#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"

#include <utility>

namespace Corvane::Utils::UI {
/// A row of `total` stars with the first `current` filled; a `total` of 0 or less shows none.
class StarBar : public ElementFor<std::pair<int, int>> {
  ENGINE_TYPE(StarBar)

  void SetStarsSet(ElementSet* set) { starsSet = set; }
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  /// Lays out the stars for (current, total).
  void OnSetUp(const std::pair<int, int>& progress) override;
  void OnClicked() override {}

 private:
  engine::ObjectRef<ElementSet> starsSet;
};
}  // namespace Corvane::Utils::UI
