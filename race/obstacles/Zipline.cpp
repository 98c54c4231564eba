/*
 * Answers questions about the cable's geometry from its two markers, using the zipline's own
 * position in place of a marker that is not set.
 */
#include "race/obstacles/Zipline.h"

#include "engine/diagnostics/Log.h"
#include "race/obstacles/LinePath.h"

using engine::Vector3;

Vector3 Zipline::StartMarker() const {
  const engine::Transform* marker = startPosition.Get();
  return marker ? marker->Position() : GetTransform()->Position();
}

Vector3 Zipline::GetFinishPosition() const {
  const engine::Transform* marker = finishPosition.Get();
  return marker ? marker->Position() : GetTransform()->Position();
}

// A cable running along (3, 0, 4) gives (0.6, 0, 0), so depth makes the result shorter than 1.
Vector3 Zipline::GetZiplineDirection() const {
  Vector3 direction = (GetFinishPosition() - StartMarker()).Normalized();
  direction.z = 0.0f;
  return direction;
}

Vector3 Zipline::GetClosestPoint(const Vector3& target) const {
  return LinePath::ClosestPoint(StartMarker(), GetFinishPosition(), target);
}

void Zipline::CalculateFullTime() const {
  engine::Log::Info("{}", Vector3::Distance(GetFinishPosition(), StartMarker()) / (speedMultiplier * 9.5f));
}
