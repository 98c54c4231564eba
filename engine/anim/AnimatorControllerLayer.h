#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateTransition.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// One state machine of a controller: its states, the one it starts in (the first state when empty) and the
/// transitions that may leave whatever state is playing (tested before the state's own).
struct AnimatorControllerLayer {
  std::string name = "Base Layer";
  std::string defaultState;
  float defaultWeight = 1.0f;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  ENGINE_RECORD(AnimatorControllerLayer, name, defaultState, defaultWeight, states, anyStateTransitions)
};

}  // namespace engine
