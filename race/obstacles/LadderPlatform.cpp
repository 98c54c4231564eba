/*
 * Derives the ladder's line from two optional markers; a missing marker falls back to the ladder's
 * own position, so with both missing the line has no length and no direction.
 */
#include "race/obstacles/LadderPlatform.h"

#include "race/obstacles/LinePath.h"

using engine::Vector3;

Vector3 LadderPlatform::StartMarker() const {
  const engine::Transform* marker = startPosition.Get();
  return marker ? marker->Position() : GetTransform()->Position();
}

Vector3 LadderPlatform::Finish() const {
  const engine::Transform* marker = finishPosition.Get();
  return marker ? marker->Position() : GetTransform()->Position();
}

Vector3 LadderPlatform::GetClosestPoint(const Vector3& target) const {
  return LinePath::ClosestPoint(StartMarker(), Finish(), target);
}

Vector3 LadderPlatform::GetLadderDirection() const { return (Finish() - StartMarker()).Normalized(); }
