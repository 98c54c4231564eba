/*
 * Hands the area's factors and wall flag to the racer's controller.
 */
#include "race/pieces/ForceArea.h"

#include "race/racer/Controller.h"

void ForceArea::ApplyAreaForce(Controller& player) const {
  player.ApplyAreaForce(speedMultiplier, jumpMultiplier, disableWallDirection);
}
