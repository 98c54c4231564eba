/*
 * Names the race's layers and turns off collisions within one layer; `KeepRacersApart` does both
 * and writes the collision setting only if it is not already in place.
 */
#include "race/racer/RaceLayers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace RaceLayers {

void NameLayers() {
  engine::LayerMask::SetLayerName(racer, "Racer");
  engine::LayerMask::SetLayerName(ground, "Ground");
  engine::LayerMask::SetLayerName(aiTrigger, "AITrigger");
}

void KeepRacersApart(int layer) {
  NameLayers();
  if (!engine::Physics::GetIgnoreLayerCollision(layer, layer))
    engine::Physics::IgnoreLayerCollision(layer, layer, true);
}

}  // namespace RaceLayers
