/*
 * Passes an animation state's exit on to the `RootMotionManager` beside the animator; an object
 * without one is left alone.
 */
#include "race/racer/MotionAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "race/racer/RootMotionManager.h"

void MotionAnimation::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/,
                                  int /*layer*/) {
  if (RootMotionManager* manager = animator.GetComponent<RootMotionManager>()) manager->ExitRootMotion();
}
