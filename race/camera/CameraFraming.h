#pragma once

#include "engine/math/Vector3.h"

/// Where the race camera stands relative to the racer it follows: `zDistance` behind the race plane (negative z),
/// `height` above the racer and `moveDistance` ahead along the racer's camera direction. The defaults are the
/// shipped tuning (the race scene's camera, with the tuning's `CameraDistance`).
struct CameraFraming {
  float zDistance = 30.0f;
  float height = 5.0f;
  float moveDistance = 4.0f;

  /// (0, `height`, -`zDistance`): the offset from the racer before the lead.
  engine::Vector3 Offset() const;
  /// The position the camera follows a racer at `racer` to: the offset plus `camDirection` × `moveDistance`, the
  /// lead left out when `lead` is false (a racer on air boots).
  engine::Vector3 FollowPosition(const engine::Vector3& racer, const engine::Vector3& camDirection,
                                 bool lead = true) const;
};
