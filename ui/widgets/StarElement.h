#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"

namespace Corvane::Utils::UI {
/// One star of a `StarBar`: the filled star shown over the empty one when the flag is set.
class StarElement : public ElementFor<bool> {
  ENGINE_TYPE(StarElement)

  void SetActiveStar(engine::GameObject* star) { activeStar = star; }
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnSetUp(const bool& filled) override;
  void OnClicked() override {}

 private:
  engine::ObjectRef<engine::GameObject> activeStar;
};
}  // namespace Corvane::Utils::UI
