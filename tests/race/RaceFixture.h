#pragma once

#include <memory>
#include <string_view>

#include "RaceWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "support/EngineFixture.h"

namespace race_tests {

/// A headless engine with a fresh key-value store, the race's type registry and assets, and every race static
/// (tuning values, singletons, events) back at its defaults.
class RaceFixture : public testing_support::EngineFixture {
 protected:
  RaceFixture();
  ~RaceFixture() override;
  void TearDown() override;

  engine::KeyValueStore& Store() { return *store_; }
  engine::GameObject* Spawn(std::string_view path) { return RaceWorld::Spawn(path); }
  /// Steps until `seconds` of game time have passed (whole frames).
  void RunSeconds(double seconds) { Engine().RunSeconds(seconds); }

 private:
  std::unique_ptr<engine::KeyValueStore> store_;
  RaceWorld world_;
};

}  // namespace race_tests
