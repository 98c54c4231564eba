#pragma once

#include <cstdint>

namespace engine {

/// Which colliders a scene query may find.
struct QueryFilter {
  uint32_t layerMask = ~(1u << 2);  ///< every layer but "ignore raycast"
  bool hitTriggers = true;

  /// Whether a collider on `layer` (0 to 31; any other layer is never found) that is or is not a trigger passes.
  bool Passes(int layer, bool isTrigger) const {
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) return false;
    return !isTrigger || hitTriggers;
  }

  /// Whether any of a group of colliders passes, given the layers of its solid colliders and of its triggers as bits
  /// (see LayerBit).
  bool PassesAny(uint32_t solidLayers, uint32_t triggerLayers) const {
    return (solidLayers & layerMask) != 0 || (hitTriggers && (triggerLayers & layerMask) != 0);
  }

  /// The bit of `layer` for PassesAny; none for a layer outside 0 to 31.
  static uint32_t LayerBit(int layer) { return layer < 0 || layer > 31 ? 0u : 1u << layer; }
};

}  // namespace engine
