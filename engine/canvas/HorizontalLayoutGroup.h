#pragma once

#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

/// Stacks the children left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(HorizontalLayoutGroup)

  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine
