/*
 * Polls the effect on its own object every frame, and leaves an object without an effect in place.
 */
#include "race/decorations/AutoDestroyParticleSystem.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"

void AutoDestroyParticleSystem::Update() {
  auto* effect = GetComponent<engine::ParticleSystem>();
  if (effect && !effect->IsAlive()) engine::Object::Destroy(GetGameObject());
}
