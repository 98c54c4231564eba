#pragma once

namespace engine {

/// Points in the frame where engine subsystems run their own work.
enum class FramePhase {
  /// Inside each fixed step, after FixedUpdate and before the routines that wait for the fixed step: the physics
  /// world steps here and dispatches its contacts.
  Physics,
  /// After the routines and delayed calls of the frame, before LateUpdate: animators advance here.
  Animation,
  /// After deferred destruction: dirty layout groups lay out their children.
  Layout,
  /// After layout: the frame is drawn (skipped when nothing is registered, as in headless runs).
  Render,
};

inline constexpr int kFramePhaseCount = 4;

}  // namespace engine
