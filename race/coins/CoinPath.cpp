/*
 * Passes a coin line's type and spacing to the field visitor and keeps the spline found beside it
 * on Awake for later reads.
 */
#include "race/coins/CoinPath.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"

void CoinPath::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("coinType", coinType);
  visitor.Field("coinDisance", coinDisance);
}

void CoinPath::Awake() { computer = GetGameObject()->GetComponent<packages::spline::Spline>(); }
