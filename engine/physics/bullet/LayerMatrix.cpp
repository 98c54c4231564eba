/*
 * Keeps the layer matrix as one 32-bit row per layer, and writes bit b of row a together with bit
 * a of row b, so a lookup needs only one row.
 */
#include "engine/physics/bullet/LayerMatrix.h"

namespace engine {

namespace {
bool Valid(int layer) { return layer >= 0 && layer < LayerMatrix::layerCount; }
}  // namespace

LayerMatrix::LayerMatrix() { masks.fill(0xFFFFFFFFu); }

void LayerMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return;
  if (ignore) {
    masks[a] &= ~(1u << b);
    masks[b] &= ~(1u << a);
  } else {
    masks[a] |= 1u << b;
    masks[b] |= 1u << a;
  }
}

bool LayerMatrix::GetIgnoreLayerCollision(int a, int b) const { return !Collides(a, b); }

// A layer out of range collides with nothing, so GetIgnoreLayerCollision reports it as ignored.
bool LayerMatrix::Collides(int a, int b) const {
  if (!Valid(a) || !Valid(b)) return false;
  return (masks[a] >> b) & 1u;
}

uint32_t LayerMatrix::CollisionMask(int layer) const { return Valid(layer) ? masks[layer] : 0u; }

}  // namespace engine
