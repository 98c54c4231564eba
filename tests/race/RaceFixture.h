#pragma once

#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "support/EngineFixture.h"

namespace race_tests {

/// A headless engine with a fresh key-value store installed and every race static (tuning values, singletons,
/// events) back at its defaults.
class RaceFixture : public testing_support::EngineFixture {
 protected:
  RaceFixture();
  ~RaceFixture() override;
  void TearDown() override;

  engine::KeyValueStore& Store() { return *store_; }

 private:
  std::unique_ptr<engine::KeyValueStore> store_;
};

}  // namespace race_tests
