#pragma once

namespace engine {

/// Which clock an animator follows.
enum class AnimatorUpdateMode {
  /// Scaled game time: stops while the time scale is 0.
  Normal = 0,
  /// Unscaled time, for menus that animate while the game is paused.
  UnscaledTime = 2,
};

}  // namespace engine
