/*
 * Turns a list of children into a grid of equal cells. Arrange first settles how many columns and
 * rows there are, then measures the block they occupy, aligns that block in the container, and
 * finally writes each child's position and size. It relies on the base class for the child list,
 * the alignment offset and the writes to the rectangles. SettingsHash feeds the base class's
 * change check, so a setting missing from it would not trigger a new layout by itself.
 */
#include "engine/canvas/GridLayoutGroup.h"

#include "engine/assets/FieldVisitor.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/canvas/RectTransform.h"

namespace engine {

std::uint64_t GridLayoutGroup::SettingsHash() const {
  // Each setting is shifted to its own offset so that equal values don't cancel under XOR: a 100
  // by 100 cell would otherwise hash like 0 by 0.
  auto bits = [](float f) { return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)); };
  return bits(cellSize_.x) ^ bits(cellSize_.y) << 32 ^ bits(spacing_.x) << 7 ^ bits(spacing_.y) << 21 ^
         static_cast<std::uint64_t>(startCorner_) << 50 ^ static_cast<std::uint64_t>(startAxis_) << 53 ^
         static_cast<std::uint64_t>(constraint_) << 55 ^ static_cast<std::uint64_t>(constraintCount_) << 58;
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const Vector2 size = Container()->Size();
  int cellsX = 1;
  int cellsY = 1;
  // Rounds up, so a partly filled line counts: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3
  // rows.
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  if (constraint_ == Constraint::FixedColumnCount) {
    cellsX = constraintCount_;
    cellsY = ceilDiv(count, cellsX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellsY = constraintCount_;
    cellsX = ceilDiv(count, cellsY);
  } else {
    // n cells need only n - 1 gaps, hence the extra gap in the sum: 320 available with cell 100
    // and gap 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from being rounded down to 2. A
    // pitch of zero or less yields one cell instead of a bad division.
    auto fit = [](float available, float cell, float gap) {
      const float pitch = cell + gap;
      return pitch <= 0.0f ? 1 : std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / pitch)));
    };
    cellsX = fit(size.x - static_cast<float>(Padding().Horizontal()), cellSize_.x, spacing_.x);
    cellsY = fit(size.y - static_cast<float>(Padding().Vertical()), cellSize_.y, spacing_.y);
  }

  // Depends on the order of the Corner values: the remainder is 1 for the right-hand corners, the
  // quotient is 1 for the lower ones.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  int perMainAxis = 0;
  int actualX = 0;
  int actualY = 0;
  if (startAxis_ == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Shrinks the block to the cells in use, so that alignment ignores empty columns: 2 children
    // where 5 columns fit are aligned as a block 2 wide.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, ceilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, ceilDiv(count, perMainAxis));
  }
  const Vector2 required{static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                         static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y};
  const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};

  for (int i = 0; i < count; ++i) {
    int x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    // Mirrors within the used columns: of 3 columns, index 0 goes to 2 when starting from the
    // right.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0,
                      start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1,
                      start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

void GridLayoutGroup::Describe(FieldVisitor& visitor) {
  // The base call also marks the layout dirty, which covers the fields visited below too.
  LayoutGroup::Describe(visitor);
  visitor.Field("cellSize", cellSize_);
  visitor.Field("spacing", spacing_);
  visitor.Field("startCorner", startCorner_);
  visitor.Field("startAxis", startAxis_);
  visitor.Field("constraint", constraint_);
  visitor.Field("constraintCount", constraintCount_);
}

}  // namespace engine
