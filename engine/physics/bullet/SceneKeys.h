#pragma once

#include <cstdint>

namespace engine {

/// Keys of the objects in a PhysicsScene. Handed out in increasing order and never reused within a scene, so they
/// also give the fixed order in which contacts are reported. 0 means none.
using ColliderKey = uint32_t;
using BodyKey = uint32_t;
using JointKey = uint32_t;

}  // namespace engine
