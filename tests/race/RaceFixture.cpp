/*
 * Points PlayerPrefs at a store the fixture owns, and resets the race's process-wide state before
 * and after each test.
 */
#include "RaceFixture.h"

#include "engine/storage/PlayerPrefs.h"
#include "race/RaceProcessState.h"

namespace race_tests {

RaceFixture::RaceFixture() {
  store_ = std::make_unique<engine::KeyValueStore>(engine::KeyValueStore::DefaultFile());
  engine::PlayerPrefs::SetCurrent(store_.get());
  ResetRaceProcessState();
}

RaceFixture::~RaceFixture() {
  engine::PlayerPrefs::SetCurrent(nullptr);
  ResetRaceProcessState();
}

void RaceFixture::TearDown() {
  EngineFixture::TearDown();
  // Detached first, so PlayerPrefs never points at a freed store.
  engine::PlayerPrefs::SetCurrent(nullptr);
  store_.reset();
}

}  // namespace race_tests
