/*
 * Places obstacle pieces straight from code and times how long a condition takes to hold, for
 * tests that race against them. RaceFrom spawns a racer and then starts it; SecondsUntil steps the
 * game itself while it waits.
 */
#include "ObstacleFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"

namespace race_tests {

using engine::Vector3;

engine::GameObject* ObstacleFixture::Volume(const char* name, const Vector3& center, const Vector3& size, int layer) {
  engine::GameObject* volume = engine::GameObject::Create(name);
  volume->SetLayer(layer);
  volume->GetTransform()->SetPosition(center);
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return volume;
}

engine::GameObject* ObstacleFixture::Marker(const char* name, const Vector3& position) {
  engine::GameObject* marker = engine::GameObject::Create(name);
  marker->GetTransform()->SetPosition(position);
  return marker;
}

Controller* ObstacleFixture::RaceFrom(const Vector3& position, const Vector3& direction, bool computer) {
  Controller* racer = SpawnRacer(computer);
  StartRacing(racer, position, direction);
  return racer;
}

// The condition is tested before the limit, so one that already holds gives 0 and a frame that
// meets it late still counts. A caller comparing durations must first rule out the -1 of a
// timeout.
double ObstacleFixture::SecondsUntil(const std::function<bool()>& done, double maxSeconds) {
  const double start = engine::Time::CurrentTimeAsDouble();
  while (!done()) {
    if (engine::Time::CurrentTimeAsDouble() - start > maxSeconds) return -1.0;
    Step();
  }
  return engine::Time::CurrentTimeAsDouble() - start;
}

}  // namespace race_tests
