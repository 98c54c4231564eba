#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// A colour key of a `Gradient`: the colour's rgb at a time in [0, 1] (its alpha is not used).
struct GradientColorKey {
  Color color = Color::white;
  float time = 0.0f;

  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

/// An alpha key of a `Gradient`: an opacity at a time in [0, 1].
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode {
  /// Linear between neighbouring keys.
  Blend = 0,
  /// Each key's value holds from the previous key's time up to its own.
  Fixed = 1,
};

/// A colour ramp over [0, 1]: rgb from the colour keys and alpha from the alpha keys, each interpolated on its own.
/// Before the first key and after the last one the end keys' values hold. A new gradient is opaque white.
class Gradient {
 public:
  Gradient();

  Color Evaluate(float time) const;

  /// Replaces the keys; each list is kept sorted by time. An empty list reads as opaque white.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
