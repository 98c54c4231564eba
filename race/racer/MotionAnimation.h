#pragma once

#include "engine/anim/StateMachineBehaviour.h"

/// Marks an animation state of the racer's controller as an animation-driven move: leaving the state ends the move
/// (`RootMotionManager::ExitRootMotion` on the animator's object).
class MotionAnimation : public engine::StateMachineBehaviour {
 public:
  static constexpr const char* typeName = "MotionAnimation";

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
