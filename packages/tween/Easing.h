#pragma once

#include "packages/tween/Ease.h"

namespace packages::tween {

/// The easing equations: progress t in [0, 1] to eased progress (0 at 0, 1 at 1; back and elastic overshoot).
struct Easing {
  /// Overshoot of the back equations and amplitude of the elastic ones.
  static constexpr float defaultOvershoot = 1.70158f;

  static float Evaluate(Ease ease, float t, float overshoot = defaultOvershoot);
};

}  // namespace packages::tween
