/*
 * Adds six animation types to the registry passed in and keeps no state of its own. A further type
 * of this part needs its own Register line here.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Rig.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<ParticleSystem>();
  registry.Register<VideoPlayer>();
  registry.Register<Rig>();
  registry.Register<AnimatorController>();
  registry.Register<AnimationClip>();
}

}  // namespace engine
