#pragma once

#include "core/CoreTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"

#include <string>
#include <vector>

namespace ui_tests {
/// A row that shows a number and records what the list did to it: how often it was initialised, what it was bound
/// to, and the order of its tap callbacks.
class NumberRow final : public Corvane::Utils::UI::ElementFor<int> {
  ENGINE_TYPE(NumberRow)

  void Init() override { ++initCount; }

  int initCount = 0;
  int setUpCount = 0;
  std::vector<std::string>* tapLog = nullptr;

 protected:
  void OnClicked() override {
    if (tapLog != nullptr) tapLog->push_back("clicked");
  }
  void OnSetUp(const int& /*value*/) override { ++setUpCount; }
};

/// A headless canvas with the UI kit's types and the test rows registered.
class ListFixture : public testing_support::CanvasFixture {
 protected:
  ListFixture() {
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    registry.Register<NumberRow>().Base<Corvane::Utils::UI::Element>();
    engine::TypeRegistry::SetCurrent(&registry);
  }
  ~ListFixture() override { engine::TypeRegistry::SetCurrent(nullptr); }

  /// A container "Canvas/List" with an ElementSet (of type `Set`) and a template child "Row" holding a `Row`.
  template <class Set, class Row>
  Set* MakeList(engine::Vector2 rowSize = {200, 50}) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* list = MakeNode("List", canvas, {400, 400});
    engine::GameObject* row = MakeNode("Row", list, rowSize);
    auto* set = list->AddComponent<Set>();
    set->SetTemplate(row->AddComponent<Row>());
    return set;
  }

  engine::TypeRegistry registry;
};
}  // namespace ui_tests
