#pragma once

#include "engine/canvas/LayoutDirty.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Places the children in cells of one size, row by row (or column by column) from a start corner; the number of
/// columns or rows is fixed or follows from the rectangle's size.
class GridLayoutGroup final : public LayoutGroup {
  ENGINE_TYPE(GridLayoutGroup)

  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) {
    cellSize_ = size;
    MarkLayoutDirty();
  }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    MarkLayoutDirty();
  }
  Corner StartCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) {
    startCorner_ = corner;
    MarkLayoutDirty();
  }
  Axis StartAxis() const { return startAxis_; }
  void SetStartAxis(Axis axis) {
    startAxis_ = axis;
    MarkLayoutDirty();
  }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) {
    constraint_ = constraint;
    MarkLayoutDirty();
  }
  /// Columns or rows of a fixed constraint; at least 1.
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) {
    constraintCount_ = count < 1 ? 1 : count;
    MarkLayoutDirty();
  }

  void Describe(FieldVisitor& visitor) override;

 protected:
  void Arrange(const std::vector<RectTransform*>& children) override;
  std::uint64_t SettingsHash() const override;

 private:
  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_;
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
