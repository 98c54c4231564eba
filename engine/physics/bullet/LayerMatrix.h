#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Which of the 32 layers collide with which. Symmetric; every pair collides until told otherwise.
class LayerMatrix {
 public:
  static constexpr int layerCount = 32;

  LayerMatrix();

  /// Layers outside 0..31 are ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool Collides(int a, int b) const;
  /// The layers `layer` collides with, as a bit mask.
  uint32_t CollisionMask(int layer) const;

 private:
  std::array<uint32_t, layerCount> masks;
};

}  // namespace engine
