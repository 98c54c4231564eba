/*
 * Redirects a racer even when its destination is gone, and moves it only when there is one.
 */
#include "race/pieces/Teleport.h"

#include "race/racer/Controller.h"

void Teleport::TeleportPlayer(Controller& player) const {
  player.SetMoveDirection(exitDirection);
  if (engine::Transform* target = teleportPosition.Get()) player.MoveTo(target->Position());
}
