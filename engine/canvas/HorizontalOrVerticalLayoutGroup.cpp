/*
 * Places children in a row or column by handling the two axes separately. Along the stacking axis
 * the children share the container's length and are put one after another; across it each child is
 * aligned by itself. Both cases read the children's current sizes and write through the base
 * class's SetChildAlongAxis, where a size of -1 means that the child keeps its own.
 */
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

#include "engine/assets/FieldVisitor.h"

#include <bit>

#include "engine/canvas/RectTransform.h"

namespace engine {

std::uint64_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
  // The five flags take bits 0 to 4 and the spacing starts at bit 8, so they never overlap. A new
  // setting belongs here too, or changing it would not alter the signature.
  return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(spacing_)) << 8 ^
         static_cast<std::uint64_t>(childControlWidth_) << 0 ^ static_cast<std::uint64_t>(childControlHeight_) << 1 ^
         static_cast<std::uint64_t>(childForceExpandWidth_) << 2 ^
         static_cast<std::uint64_t>(childForceExpandHeight_) << 3 ^ static_cast<std::uint64_t>(vertical_) << 4;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  ArrangeAlongAxis(children, 0);
  ArrangeAlongAxis(children, 1);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAlongAxis(const std::vector<RectTransform*>& children, int axis) {
  const RectTransform* container = Container();
  const Vector2 containerSize = container->Size();
  const float size = axis == 0 ? containerSize.x : containerSize.y;
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  const float alignment = axis == 0 ? HorizontalFraction(ChildAlignment()) : VerticalFraction(ChildAlignment());
  auto ownSize = [axis](const RectTransform* child) { return axis == 0 ? child->Size().x : child->Size().y; };

  // True for the vertical axis of a row and for the horizontal axis of a column.
  if ((axis == 1) != vertical_) {
    // Across the stacking axis: each child on its own.
    const float inner = size - padding;
    for (RectTransform* child : children) {
      // Expanding has an effect here only when the group controls the size; otherwise the child is
      // just aligned in the free space.
      const float childSize = control ? (expand ? inner : ownSize(child)) : ownSize(child);
      SetChildAlongAxis(*child, axis, StartOffset(axis, childSize), control ? childSize : -1.0f);
    }
    return;
  }

  const float spacing = spacing_;
  // The sum starts with the padding, so it can be compared directly with the container's full
  // size.
  float totalPreferred = padding;
  float totalFlexible = 0.0f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    totalPreferred += ownSize(children[i]) + (i > 0 ? spacing : 0.0f);
    totalFlexible += expand ? 1.0f : 0.0f;
  }
  float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
  float flexibleShare = 0.0f;
  const float surplus = size - totalPreferred;
  // With no surplus, children start at the padding edge and run past the far side; they are not
  // shrunk.
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f) {
      // StartOffset adds the padding itself, so it is taken out of the sum first.
      position = StartOffset(axis, totalPreferred - padding);
    } else {
      flexibleShare = surplus / totalFlexible;
    }
  }
  for (RectTransform* child : children) {
    const float own = ownSize(child);
    // With a width of 400, no padding, spacing 10 and two children of 100, the surplus is 190 and
    // each slot is 100 + 95 = 195. The slots start at 0 and 205 and end exactly at 400. A child
    // that isn't controlled stays 100 wide and, at alignment 0.5, sits 47.5 into its slot.
    const float slot = own + (expand ? flexibleShare : 0.0f);
    if (control) {
      SetChildAlongAxis(*child, axis, position, slot);
    } else {
      SetChildAlongAxis(*child, axis, position + (slot - own) * alignment, -1.0f);
    }
    position += slot + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Describe(FieldVisitor& visitor) {
  LayoutGroup::Describe(visitor);
  visitor.Field("spacing", spacing_);
  visitor.Field("childControlWidth", childControlWidth_);
  visitor.Field("childControlHeight", childControlHeight_);
  visitor.Field("childForceExpandWidth", childForceExpandWidth_);
  visitor.Field("childForceExpandHeight", childForceExpandHeight_);
}

}  // namespace engine
