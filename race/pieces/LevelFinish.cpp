/*
 * Resolves the teleport point afresh on each call, following a moved target.
 */
#include "race/pieces/LevelFinish.h"

engine::Vector3 LevelFinish::GetTeleportPosition() const {
  if (engine::Transform* target = teleportPosition.Get()) return target->Position();
  return GetTransform()->Position();
}
