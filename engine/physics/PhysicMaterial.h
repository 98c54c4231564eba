#pragma once

#include "engine/json/JsonRecord.h"
#include "engine/physics/PhysicMaterialCombine.h"

#include <string>

namespace engine {

/// Surface properties of a collider. A collider copies the values when the material is assigned, so change a
/// material before assigning it (or assign it again).
struct PhysicMaterial {
  std::string name;
  /// Friction while sliding; the physics engine uses one coefficient, this one.
  float dynamicFriction = 0.6f;
  /// Kept for data that sets it; resting contacts use dynamicFriction as well.
  float staticFriction = 0.6f;
  /// 0 no bounce, 1 no energy lost. Contacts slower than 2 m/s never bounce.
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  ENGINE_RECORD(PhysicMaterial, name, dynamicFriction, staticFriction, bounciness, frictionCombine, bounceCombine)
};

}  // namespace engine
