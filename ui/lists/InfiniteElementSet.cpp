/*
 * Shows a long list with just enough rows to fill the viewport, moving rows that scroll out at one
 * end to the other. LayOut measures the row pitch, copies the values and places the first rows;
 * UpdateElements then compares the content's offset with currentPivot and rebinds rows until they
 * agree. Between calls, slot k of currentElementsList shows value currentPivot + k. UpdateElements
 * has to be called repeatedly, as nothing here listens for scrolling.
 */
#include "ui/lists/InfiniteElementSet.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvane::Utils::UI {
void InfiniteElementSet::Describe(engine::FieldVisitor& visitor) {
  ElementSet::Describe(visitor);
  visitor.Field("spacing", spacing);
  visitor.Field("scrollRect", scrollRect);
}

void InfiniteElementSet::LayOut(const Layout& layout) {
  Element* source = element.Get();
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* viewport = scroll != nullptr ? scroll->Viewport() : nullptr;
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (source == nullptr || viewport == nullptr || content == nullptr)
    throw std::logic_error("InfiniteElementSet " + GetGameObject()->Name() +
                           " needs its element, a scroll view, its viewport and its content");

  elementHeight = source->RectTransform()->GetRect().height + spacing;
  // The negated comparison refuses a NaN pitch too, before it is used as a divisor.
  if (!(elementHeight > 0.0f))
    throw std::logic_error("InfiniteElementSet " + GetGameObject()->Name() + " has a row pitch that is not positive");
  // The extra row covers rows cut off at both ends: a pitch of 100 and a viewport of 250 give 3 +
  // 1 = 4.
  visibleElementCount = static_cast<int>(std::ceil(viewport->GetRect().height / elementHeight)) + 1;

  // Scrolling rebinds rows after this call has returned, when the caller's range may be gone,
  // hence the copy.
  std::unique_ptr<BoundValues> values = layout.Materialize();
  const std::size_t count = values->Count();
  content->SetSizeDelta({content->SizeDelta().x, elementHeight * static_cast<float>(count)});

  currentPivot = 0;
  valuesCache.reset();
  Clear();
  // With fewer values than slots the rest stay null; UpdateElements does not reach them because
  // its target cannot then exceed 0.
  currentElementsList.assign(static_cast<std::size_t>(visibleElementCount), nullptr);

  const std::size_t shown = std::min(count, currentElementsList.size());
  for (std::size_t i = 0; i < shown; ++i) {
    Element* row = i < elements.size() ? layout.RowOf(*elements[i]->GetGameObject()) : nullptr;
    if (i >= elements.size()) {
      row = CloneTemplate(layout, content);
      elements.emplace_back(row);
    }
    currentElementsList[i] = row;
    values->Init(i, *row);
    engine::RectTransform* rect = row->RectTransform();
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -elementHeight * static_cast<float>(i)});
    row->GetGameObject()->SetActive(true);
  }
  valuesCache = std::move(values);
}

void InfiniteElementSet::MoveBy(Element& row, float dy) const {
  engine::RectTransform* rect = row.RectTransform();
  const engine::Vector2 position = rect->AnchoredPosition();
  rect->SetAnchoredPosition({position.x, position.y + dy});
}

void InfiniteElementSet::UpdateElements() {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr || valuesCache == nullptr || valuesCache->Count() == 0) return;
  const engine::RectTransform* content = scroll->Content();
  if (content == nullptr) return;

  // The row partly visible at the top; at an exact multiple of the pitch, the row just above it.
  const float y = content->AnchoredPosition().y;
  // With a pitch of 100, an offset of 250 gives ceil(1.5) = 2 and an offset of 200 gives 1.
  int target = static_cast<int>(std::ceil((y - elementHeight) / elementHeight));
  const int count = static_cast<int>(valuesCache->Count());
  if (target < 0)
    target = 0;
  else if (target > count - visibleElementCount)
    target = count - visibleElementCount;

  const float jump = elementHeight * static_cast<float>(visibleElementCount);
  while (currentPivot < target) {
    ++currentPivot;
    std::rotate(currentElementsList.begin(), currentElementsList.begin() + 1, currentElementsList.end());
    Element& row = *currentElementsList.back();
    // Going from pivot 0 to 1 with 4 rows, the first row takes value 4 and drops by 4 pitches,
    // from 0 to -400 at a pitch of 100.
    valuesCache->Rebind(static_cast<std::size_t>(currentPivot + visibleElementCount - 1), row);
    MoveBy(row, -jump);
  }
  if (target >= currentPivot) return;
  // Reached when there are fewer values than slots, which puts the upper limit below zero; the
  // rows are already in place.
  if (target < 0) {
    currentPivot = 0;
    return;
  }
  while (target < currentPivot) {
    --currentPivot;
    std::rotate(currentElementsList.rbegin(), currentElementsList.rbegin() + 1, currentElementsList.rend());
    Element& row = *currentElementsList.front();
    valuesCache->Rebind(static_cast<std::size_t>(currentPivot), row);
    MoveBy(row, jump);
  }
}
}  // namespace Corvane::Utils::UI
