#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Utils::UI {
/// A row of a list: a component on the row's object, visible exactly while that object is active. Rows are cloned
/// from a template, pooled by their list and never destroyed by it.
class Element : public engine::Behaviour {
  ENGINE_TYPE(Element)

  /// An empty hook; nothing in the kit calls it.
  virtual void Clear() {}
  /// Runs once on each row a list creates, before the row is first shown.
  virtual void Init() {}
  /// Activates the row's object.
  virtual void Show();
  /// Deactivates the row's object.
  virtual void Hide();

  /// The row's layout rectangle, looked up on first use and kept.
  engine::RectTransform* RectTransform();

 private:
  engine::ObjectRef<engine::RectTransform> rectTransform;
};
}  // namespace Corvane::Utils::UI
