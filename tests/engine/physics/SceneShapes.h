#pragma once

#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

/// A pose at (x, y, z), unturned.
inline btTransform At(float x, float y, float z) {
  return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

/// Adds a static box collider of half extents `half` centred on `centre` to `scene`.
inline ColliderKey AddStaticBox(PhysicsScene& scene, const btVector3& centre, const btVector3& half, int layer = 0,
                                bool trigger = false) {
  ColliderSettings settings;
  settings.shape = ShapeDesc::Box(half);
  settings.pose = At(centre.x(), centre.y(), centre.z());
  settings.layer = layer;
  settings.isTrigger = trigger;
  return scene.AddCollider(settings);
}

}  // namespace engine
