#pragma once

#include "engine/canvas/LayoutDirty.h"
#include "engine/canvas/LayoutGroup.h"

namespace engine {

/// Stacks the children along one axis with `spacing` between them. A child keeps its own size unless the group
/// controls that size; with force-expand, the free space is shared out among the children (grown when controlled,
/// else given as room each child is aligned in).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) {
    spacing_ = spacing;
    MarkLayoutDirty();
  }
  bool ChildControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool value) {
    childControlWidth_ = value;
    MarkLayoutDirty();
  }
  bool ChildControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool value) {
    childControlHeight_ = value;
    MarkLayoutDirty();
  }
  bool ChildForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool value) {
    childForceExpandWidth_ = value;
    MarkLayoutDirty();
  }
  bool ChildForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool value) {
    childForceExpandHeight_ = value;
    MarkLayoutDirty();
  }

  void Describe(FieldVisitor& visitor) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  void Arrange(const std::vector<RectTransform*>& children) override;
  std::uint64_t SettingsHash() const override;

 private:
  void ArrangeAlongAxis(const std::vector<RectTransform*>& children, int axis);

  bool vertical_;
  float spacing_ = 0.0f;
  bool childControlWidth_ = false;
  bool childControlHeight_ = false;
  bool childForceExpandWidth_ = false;
  bool childForceExpandHeight_ = false;
};

}  // namespace engine
