#pragma once

#include <cstdint>
#include <vector>
#include "engine/canvas/LayoutDirty.h"

#include "engine/canvas/TextAnchor.h"
#include "engine/core/Behaviour.h"
#include "engine/json/JsonRecord.h"

namespace engine {

class RectTransform;

/// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;

  ENGINE_RECORD(RectOffset, left, right, top, bottom)
};

/// Base of the layout groups: arranges the active children of its object inside its rectangle, once per frame in
/// the layout phase, while enabled and only when something it depends on changed (its settings and rectangle, the
/// children's order, active flags and sizes). Inactive children take no space. Laid-out children are anchored to
/// the top-left corner of the group.
class LayoutGroup : public Behaviour {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(const RectOffset& padding) {
    padding_ = padding;
    MarkLayoutDirty();
  }
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    MarkLayoutDirty();
  }

  /// Lays out now when anything changed since the last layout; the layout phase calls it.
  void LayoutIfChanged();
  /// Lays out now, changed or not.
  void LayoutNow();

  void Describe(FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override {
    signature_ = 0;
    MarkLayoutDirty();
  }
  void OnDestroy() override;

 protected:
  LayoutGroup() = default;

  /// The children that take part: active ones, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  RectTransform* Container() const;
  virtual void Arrange(const std::vector<RectTransform*>& children) = 0;
  /// Folds the subclass's own settings into the change signature.
  virtual std::uint64_t SettingsHash() const = 0;

  /// Offset of content of `requiredSpace` (padding excluded) along an axis (0 x from the left, 1 y from the top).
  float StartOffset(int axis, float requiredSpace) const;
  /// Places a child along one axis at `position` from the top-left inner corner, with `size` (the child's own size
  /// when negative).
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

 private:
  std::uint64_t Signature() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::uint64_t signature_ = 0;
};

}  // namespace engine
