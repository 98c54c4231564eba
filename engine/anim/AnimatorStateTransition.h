#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// A way out of a state (or out of any state of a layer) to another state of the same layer. It fires when all its
/// conditions hold and, with an exit time, once the state's normalised time has reached that time: each loop for an
/// exit time below 1 on a looping state, from then on otherwise. A transition with neither is ignored.
struct AnimatorStateTransition {
  std::string destinationState;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  /// Normalised time of the source state.
  float exitTime = 1.0f;
  /// Seconds during which both states play; the source state is left at the end.
  float duration = 0.0f;
  /// Normalised time at which the destination starts.
  float offset = 0.0f;
  /// For transitions from any state: whether the transition may restart the state it leads to.
  bool canTransitionToSelf = true;
  ENGINE_RECORD(AnimatorStateTransition, destinationState, conditions, hasExitTime, exitTime, duration, offset,
                canTransitionToSelf)
};

}  // namespace engine
