#pragma once

#include <string>
#include <utility>

#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"

namespace Corvane::Utils::UI {
/// One value of a cloud save: its localised name and its text. A tap does nothing.
class CloudSaveValueDescription : public ElementFor<std::pair<std::string, std::string>> {
  ENGINE_TYPE(CloudSaveValueDescription)

 public:
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  void OnSetUp(const std::pair<std::string, std::string>& value) override;

 private:
  engine::ObjectRef<engine::Text> nameText;
  engine::ObjectRef<engine::Text> valueText;
};
}  // namespace Corvane::Utils::UI
