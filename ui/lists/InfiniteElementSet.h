#pragma once

#include "engine/canvas/ScrollRect.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementSet.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Corvane::Utils::UI {
/// The list for long lists in a vertical scroll view. It binds only as many rows as fit in the viewport plus one,
/// places them itself at a fixed pitch (the template's height plus `spacing`) and, as the content scrolls, moves a
/// row that leaves at one edge to the other with the next value. The values are copied once per lay-out; the
/// content's height alone stands for the whole list. Its owner calls `UpdateElements` every frame (it does nothing
/// before the first lay-out). The template row and the content are anchored to the content's top. Main thread only.
class InfiniteElementSet : public ElementSet {
  ENGINE_TYPE(InfiniteElementSet)

  /// The per-frame step: follows the content's scroll position, one row per crossed pitch, re-binding each row
  /// that crosses an edge with its own `SetUp`.
  void UpdateElements();

  float Spacing() const { return spacing; }
  void SetSpacing(float value) { spacing = value; }
  engine::ScrollRect* ScrollRect() const { return scrollRect.Get(); }
  void SetScrollRect(engine::ScrollRect* value) { scrollRect = value; }

  /// The row pitch of the last lay-out.
  float ElementHeight() const { return elementHeight; }
  /// The index of the value the top row in use shows.
  int CurrentPivot() const { return currentPivot; }
  /// The number of rows in use: the viewport's height in pitches, rounded up, plus one.
  int VisibleElementCount() const { return visibleElementCount; }
  /// The rows in use from the top; entry k shows value `CurrentPivot() + k`, and is null beyond the values.
  const std::vector<Element*>& CurrentElements() const { return currentElementsList; }

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  /// Throws std::logic_error when the template, the scroll view, its viewport or its content is missing.
  void LayOut(const Layout& layout) override;

 private:
  void MoveBy(Element& row, float dy) const;

  float spacing = 0.0f;
  engine::ObjectRef<engine::ScrollRect> scrollRect;
  std::unique_ptr<BoundValues> valuesCache;
  float elementHeight = 0.0f;
  int currentPivot = 0;
  int visibleElementCount = 0;
  std::vector<Element*> currentElementsList;
};
}  // namespace Corvane::Utils::UI
