#pragma once

#include "RacerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace race_tests {

/// A racer on the test level's ground (top at y = 0, x from −10 to 70) with obstacle pieces placed beside it by
/// hand, all under the real physics.
class ObstacleFixture : public RacerFixture {
 protected:
  /// A trigger box centred at `center`.
  static engine::GameObject* Volume(const char* name, const engine::Vector3& center, const engine::Vector3& size,
                                    int layer = 0);
  /// An empty object at `position`.
  static engine::GameObject* Marker(const char* name, const engine::Vector3& position);
  /// A racer from the racer template started racing at `position` facing `direction`.
  Controller* RaceFrom(const engine::Vector3& position, const engine::Vector3& direction = engine::Vector3::right,
                       bool computer = false);
  static engine::Vector3 Position(const Controller* racer) { return racer->GetTransform()->Position(); }
  static engine::Vector3 Velocity(const Controller* racer) { return racer->GetRigidbody()->Velocity(); }
  /// Seconds of game time until `done` holds (whole frames); negative when it does not within `maxSeconds`.
  double SecondsUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
};

}  // namespace race_tests
