/*
 * Computes framing positions along world axes: a racer at (10, 0, 0) gives (10, 5, -30) by
 * default, before the lead.
 */
#include "race/camera/CameraFraming.h"

using engine::Vector3;

Vector3 CameraFraming::Offset() const { return -Vector3::forward * zDistance + Vector3::up * height; }

Vector3 CameraFraming::FollowPosition(const Vector3& racer, const Vector3& camDirection, bool lead) const {
  const Vector3 target = racer + Offset();
  return lead ? target + camDirection * moveDistance : target;
}
