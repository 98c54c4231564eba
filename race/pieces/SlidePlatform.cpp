#include "race/pieces/SlidePlatform.h"

#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"

float SlidePlatform::GetSlidePower(const engine::Vector3& playerPosition) const {
  if (!useDistancePower) return slideSpeedPower;
  engine::Transform* start = distanceStartTransform.Get();
  engine::Transform* finish = distanceFinishTransform.Get();
  if (!start || !finish) return slideSpeedPower;
  const float span = (finish->Position() - start->Position()).Magnitude();
  if (span <= 0.0f) return slideSpeedPower;
  const float remaining = engine::Mathf::Clamp((finish->Position() - playerPosition).Magnitude(), 0.0f, span);
  const float ratio = remaining / span;
  engine::Log::Info("{}", ratio);
  return ratio * slideSpeedPower * distancePower;
}
