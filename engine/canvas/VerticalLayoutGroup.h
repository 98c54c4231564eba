#pragma once

#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

/// Stacks the children top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(VerticalLayoutGroup)

  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
