/*
 * Estimates the running time between two markers from their positions and a speed factor, for
 * tuning distances in the editor.
 */
#include "race/tools/DistanceHelper.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"

void DistanceHelper::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("startPosition", startPosition);
  visitor.Field("finishPosition", finishPosition);
  visitor.Field("speedMultiplier", speedMultiplier);
}

float DistanceHelper::CalculateMoveTime() const {
  const engine::GameObject* start = startPosition.Get();
  const engine::GameObject* finish = finishPosition.Get();
  // Written as a negated comparison so that a NaN factor is refused along with zero and negative
  // ones.
  if (!start || !finish || !(speedMultiplier > 0.0f)) return 0.0f;
  const engine::Vector3 a = start->GetTransform()->Position();
  const engine::Vector3 b = finish->GetTransform()->Position();
  // Height is ignored. Markers 19 m apart with factor 2 give 19 / (2 × 9.5) = 1 second.
  const float distance = std::hypot(b.x - a.x, b.z - a.z);
  const float seconds = distance / (speedMultiplier * baseSpeed);
  engine::Log::Info("{}", seconds);
  return seconds;
}
