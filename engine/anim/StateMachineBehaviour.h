#pragma once

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

/// Code attached to a state of an animator controller (by registered type name). Each animator has its own instances.
/// The animator tells it when the state is entered, on each update while it plays, and when it is left; the calls
/// come from the animator's update and are contained like every call into game code.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace engine
