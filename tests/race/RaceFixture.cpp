#include "RaceFixture.h"

#include "engine/storage/PlayerPrefs.h"
#include "race/flow/GameManager.h"
#include "race/progress/Values.h"
#include "race/racer/Controller.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {

namespace {
void ResetRaceStatics() {
  FirebaseController::ResetForTests();
  GameManager::ResetForTests();
  Controller::LapFinishedEvent.Clear();
  Values::BannerHeight = 0.0f;
}
}  // namespace

RaceFixture::RaceFixture() {
  store_ = std::make_unique<engine::KeyValueStore>(engine::KeyValueStore::DefaultFile());
  engine::PlayerPrefs::SetCurrent(store_.get());
  ResetRaceStatics();
}

RaceFixture::~RaceFixture() {
  engine::PlayerPrefs::SetCurrent(nullptr);
  ResetRaceStatics();
}

void RaceFixture::TearDown() {
  EngineFixture::TearDown();
  engine::PlayerPrefs::SetCurrent(nullptr);
  store_.reset();
}

}  // namespace race_tests
