#pragma once

#include <cmath>

#include "RaceFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "race/level/Level.h"
#include "race/racer/Controller.h"

namespace race_tests {

/// A racer (from the racer template) on the test level, started racing without the race flow: the level-created and
/// race-started events are raised by hand.
class RacerFixture : public RaceFixture {
 protected:
  Controller* SpawnRacer(bool computer = false);
  Level* SpawnLevel();
  /// Activates the racer, raises the level-created event, places it at `position` facing `direction`, raises the
  /// race-started event and lets one frame pass.
  void StartRacing(Controller* racer, const engine::Vector3& position,
                   const engine::Vector3& direction = engine::Vector3::right);
  /// Fixed steps run so far.
  static long FixedSteps() { return std::lround(engine::Time::FixedTime() / engine::Time::FixedDeltaTime()); }
  /// Steps frames until `count` more fixed steps have run.
  void StepFixed(int count);
  /// Steps frames until `done` holds; fails after `maxFrames`.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600);

  Level* level = nullptr;
};

}  // namespace race_tests
