#pragma once

#include <string>

#include "engine/json/JsonRecord.h"

namespace engine {

enum class AnimatorConditionMode {
  /// A bool or trigger is set.
  If = 1,
  /// A bool is clear.
  IfNot = 2,
  /// A float or int is above the threshold.
  Greater = 3,
  /// A float or int is below the threshold.
  Less = 4,
  /// An int equals the threshold.
  Equals = 6,
  /// An int differs from the threshold.
  NotEqual = 7,
};

/// One test of a transition on one parameter.
struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
  ENGINE_RECORD(AnimatorCondition, mode, parameter, threshold)
};

}  // namespace engine
