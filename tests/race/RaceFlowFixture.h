#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RaceFakes.h"
#include "RaceFixture.h"
#include "engine/assets/Template.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace race_tests {

/// The race scene (tuning, scheduler, five racers with the player first, the race flow on the test level) with
/// recording fakes for every bridge, after its first frame.
class RaceFlowFixture : public RaceFixture {
 protected:
  RaceFlowFixture();

  /// Replaces the level templates with `count` small distinct ones: level i is named "Level<i>" and starts its
  /// racers at (100 · i, 1, 0).
  void UseLevels(int count);
  /// The name of the level built for the current race, or "" when none is.
  std::string CurrentLevelName() const;
  Controller* Racer(int index) const { return manager->players.at(static_cast<size_t>(index)).Get(); }
  std::vector<std::string> Messages();

  FakeBridges bridges;
  engine::GameObject* scene = nullptr;
  GameManager* manager = nullptr;
  std::vector<std::shared_ptr<engine::Template>> templates;
};

}  // namespace race_tests
