#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "packages/spline/Spline.h"
#include "race/coins/CoinType.h"

/// A line of coins in a level: coins of `coinType` every `coinDisance` world units along the spline on the same
/// object, the first at the spline's start.
class CoinPath : public engine::Behaviour {
  ENGINE_TYPE(CoinPath)

  CoinType coinType = CoinType::type1;
  /// The spline on this object, taken when the path is created.
  engine::ObjectRef<packages::spline::Spline> computer;
  /// Spacing along the spline in world units; must be positive (the manager refuses the path otherwise).
  float coinDisance = 2.0f;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;

  packages::spline::Spline* GetComputer() const { return computer.Get(); }
  float GetCoinDistance() const { return coinDisance; }
  CoinType GetPathType() const { return coinType; }
};
