/*
 * Checks a laid-out node and reports problems as readable strings. The direct children are
 * compared with the parent's rectangle and with one another, while texts are checked through the
 * whole active subtree below them. Sizes are read as they stand, so the result depends on a layout
 * pass made earlier by the caller.
 */
#include "support/LayoutFaults.h"

#include <fmt/format.h>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace testing_support {

namespace {

/// Rounding of the layout is no fault.
constexpr float slack = 0.5f;

// Counts as overlap when the boxes share more than the slack on both axes. A box ending at x = 100
// and one starting at 99.6 pass, since 100.1 is not below 100; one starting at 99 does not, since
// 99.5 is.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.XMin() + slack < b.XMax() && b.XMin() + slack < a.XMax() && a.YMin() + slack < b.YMax() &&
         b.YMin() + slack < a.YMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  // An edge may stick out by up to half a unit, on each side separately.
  return inner.XMin() + slack >= outer.XMin() && inner.XMax() - slack <= outer.XMax() &&
         inner.YMin() + slack >= outer.YMin() && inner.YMax() - slack <= outer.YMax();
}

/// The active rect-transform children of `parent`.
std::vector<const engine::RectTransform*> ActiveChildren(const engine::Transform& parent) {
  std::vector<const engine::RectTransform*> children;
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const engine::Transform* child = parent.GetChild(i);
    const auto* rect = dynamic_cast<const engine::RectTransform*>(child);
    if (rect != nullptr && child->GetGameObject()->ActiveSelf()) children.push_back(rect);
  }
  return children;
}

void CheckTexts(const engine::Transform& node, std::vector<std::string>& faults) {
  const auto* text = node.GetGameObject()->GetComponent<engine::Text>();
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&node);
  if (text != nullptr && rect != nullptr && !text->ParsedText().empty()) {
    const engine::Vector2 size = rect->Size();
    // Width matters just for unwrapped text, as wrapped text breaks its lines to the box and shows
    // an excess in its height instead.
    if (text->PreferredHeight() > size.y + slack || (!text->Wrap() && text->PreferredWidth() > size.x + slack))
      faults.push_back(fmt::format("the text of {} (\"{}\", {} lines at size {}) runs out of its {}x{} box",
                                   node.GetGameObject()->Name(), text->ParsedText(), text->Layout().lineCount,
                                   text->ShownFontSize(), size.x, size.y));
  }
  // Goes on below nodes that have no text, so a label deep inside a child is found too.
  for (const engine::RectTransform* child : ActiveChildren(node)) CheckTexts(*child, faults);
}

}  // namespace

std::vector<std::string> LayoutFaults(const engine::Transform& parent) {
  std::vector<std::string> faults;
  const auto* parentRect = dynamic_cast<const engine::RectTransform*>(&parent);
  const std::vector<const engine::RectTransform*> children = ActiveChildren(parent);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const engine::Rect box = children[i]->WorldRect();
    const std::string& name = children[i]->GetGameObject()->Name();
    // A parent without a rect transform has no rectangle to leave, so this check is skipped for
    // it.
    if (parentRect != nullptr && !Inside(box, parentRect->WorldRect()))
      faults.push_back(fmt::format("{} reaches out of {}", name, parent.GetGameObject()->Name()));
    // Starting after `i` reports a pair once: three children give 0-1, 0-2 and 1-2.
    for (std::size_t j = i + 1; j < children.size(); ++j)
      if (Overlap(box, children[j]->WorldRect()))
        faults.push_back(fmt::format("{} overlaps {}", name, children[j]->GetGameObject()->Name()));
    CheckTexts(*children[i], faults);
  }
  return faults;
}

}  // namespace testing_support
