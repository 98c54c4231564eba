#pragma once

#include "engine/core/Behaviour.h"

/// Removes its object once the object's particle effect has finished and its last particle is gone.
class AutoDestroyParticleSystem : public engine::Behaviour {
  ENGINE_TYPE(AutoDestroyParticleSystem)

  void Update() override;
};
