#pragma once

#include <string>

#include "engine/json/JsonRecord.h"

namespace engine {

enum class AnimatorControllerParameterType {
  Float = 1,
  Int = 3,
  Bool = 4,
  /// A bool that a transition clears when it fires on it.
  Trigger = 9,
};

/// A named value of an animator controller that transitions test and code sets.
struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
  ENGINE_RECORD(AnimatorControllerParameter, name, type, defaultFloat, defaultInt, defaultBool)
};

}  // namespace engine
