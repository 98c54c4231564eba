#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "race/coins/CoinType.h"

/// A coin on the track; the player collects it by touching it. Coins are owned and recycled by the `CoinManager`.
class Coin : public engine::Behaviour {
  ENGINE_TYPE(Coin)

  CoinType type = CoinType::type1;
  /// The spinning visual: the coin object's first child, taken when the coin is created (the coin's own transform
  /// when it has no child).
  engine::ObjectRef<engine::Transform> goldTransform;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;

  /// Collected: forwards to the scene's `CoinManager` (effect, gold, back to the pool). Without a manager the coin
  /// only leaves the track. A coin already taken is left as it is, so two contacts in one step take it once.
  void PoolCoin();
};
