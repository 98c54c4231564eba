/*
 * Fills a container with rows from a pool that only grows. LayOut checks the template through the
 * type-erased Layout, hides everything, then lets ForEach ask for one row per value: the callback
 * reuses or clones a row, and ForEach binds the value once it returns. The check matters because
 * that binding casts the row without testing its class.
 */
#include "ui/lists/ElementSet.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/diagnostics/Log.h"

#include <string>

namespace Corvane::Utils::UI {
void ElementSet::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("element", element);
}

void ElementSet::Clear() {
  if (Element* row = element.Get()) row->GetGameObject()->SetActive(false);
  for (const auto& pooled : elements) {
    if (Element* row = pooled.Get()) {
      row->GetGameObject()->SetActive(false);
      // Hide runs as well as the plain deactivation, so a row class that overrides it gets its
      // turn.
      row->Hide();
    }
  }
}

std::size_t ElementSet::ActiveElementsCount() const {
  std::size_t count = 0;
  for (const auto& pooled : elements) {
    if (const Element* row = pooled.Get(); row != nullptr && row->GetGameObject()->ActiveSelf()) ++count;
  }
  return count;
}

bool ElementSet::IsElementOfType(const Layout& layout) const {
  const std::string container = GetGameObject()->Name();
  const Element* source = element.Get();
  if (source == nullptr) {
    engine::Log::Error("Cannot init ElementSet <b>" + container + "</b>, element source is null!");
    return false;
  }
  if (layout.RowOf(*source->GetGameObject()) != nullptr) return true;
  engine::Log::Error("Cannot init ElementSet <b>" + container + "</b> for type <b>" +
                     std::string(layout.RowTypeName()) + "</b>!  <b>" + source->GetGameObject()->Name() +
                     "</b> does not have this component attached!");
  return false;
}

Element* ElementSet::CloneTemplate(const Layout& layout, engine::Transform* parent) const {
  engine::GameObject* clone = engine::Instantiate(element->GetGameObject(), parent);
  return layout.RowOf(*clone);
}

void ElementSet::LayOut(const Layout& layout) {
  // A failed check returns before anything is hidden, so the earlier rows stay as they were.
  if (!IsElementOfType(layout)) return;
  element->GetGameObject()->SetActive(false);
  Clear();
  layout.ForEach([this, &layout](std::size_t index) -> Element& {
    // With 5 rows pooled, a lay-out of 3 reuses rows 0 to 2 and leaves 3 and 4 hidden; one of 7
    // clones rows 5 and 6.
    Element* row = index < elements.size() ? layout.RowOf(*elements[index]->GetGameObject()) : nullptr;
    if (index >= elements.size()) {
      // The template is inactive, so the clone starts hidden; it is initialised once for the life of the list.
      row = CloneTemplate(layout, GetTransform());
      row->Init();
      elements.emplace_back(row);
    }
    row->Show();
    return *row;
  });
}
}  // namespace Corvane::Utils::UI
