/*
 * Scales a slide's speed factor by how far a racer still has to go, and finds where a previewed
 * run would enter the slide. Both calculations work from the same pair of marker transforms, and
 * each falls back to a fixed result when a marker is missing.
 */
#include "race/pieces/SlidePlatform.h"

#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

float SlidePlatform::GetSlidePower(const engine::Vector3& playerPosition) const {
  if (!useDistancePower) return slideSpeedPower;
  engine::Transform* start = distanceStartTransform.Get();
  engine::Transform* finish = distanceFinishTransform.Get();
  if (!start || !finish) return slideSpeedPower;
  const float span = (finish->Position() - start->Position()).Magnitude();
  if (span <= 0.0f) return slideSpeedPower;
  // With a span of 10, a racer 4 from the finish gets a ratio of 0.4; one 15 away is clamped to 10
  // and gets 1.
  const float remaining = engine::Mathf::Clamp((finish->Position() - playerPosition).Magnitude(), 0.0f, span);
  const float ratio = remaining / span;
  engine::Log::Info("{}", ratio);
  return ratio * slideSpeedPower * distancePower;
}

engine::Vector3 SlidePlatform::GetEnterPosition() {
  engine::Transform* start = distanceStartTransform.Get();
  engine::Transform* finish = distanceFinishTransform.Get();
  // Cleared before the early exits, so a failed search never keeps an earlier success.
  simulationEnabled = false;
  if (!start || !finish) return engine::Vector3::zero;
  const engine::Vector3 origin =
      start->Position() + (finish->Position() - start->Position()) * enterRange + engine::Vector3(0.0f, 1.0f, 0.0f);
  engine::RaycastHit hit;
  // The ray's length is the slide object's layer number, as the level tools have always cast it.
  if (engine::Physics::Raycast(origin, engine::Vector3::down, hit, static_cast<float>(GetGameObject()->Layer())) &&
      hit.collider && hit.collider->GetComponent<SlidePlatform>()) {
    simulationEnabled = true;
    return hit.point;
  }
  return engine::Vector3::zero;
}
