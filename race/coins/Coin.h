#pragma once

#include "engine/core/Behaviour.h"

/// A coin on the track; the player collects it by touching it.
class Coin : public engine::Behaviour {
  ENGINE_TYPE(Coin)

  /// Takes the coin off the track; a coin already taken is left as it is, so two contacts in one step take it once.
  void PoolCoin();
};
