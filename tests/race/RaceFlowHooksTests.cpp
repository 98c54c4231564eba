/*
 * Steps a single race on the coin level through its countdown, sampling the coin manager, the main
 * camera and the record timer before and after each mark. The times add up from one check to the
 * next, so the steps must keep their order and lengths.
 */
#include <gtest/gtest.h>

#include "RaceFlowFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "packages/spline/SplineTypes.h"
#include "race/camera/CameraFollower.h"
#include "race/coins/CoinManager.h"
#include "race/records/MapRecordManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

// The race flow drives the camera, the coins and the timer: placement at level creation, coins and fly-in when the
// countdown begins, the timer from GO.
class RaceFlowHooksTest : public RaceFlowFixture {
 protected:
  RaceFlowHooksTest() {
    // The record manager is reached through a static Instance and outlives the test, so it is
    // reset here and again in the destructor.
    MapRecordManager::ResetForTests();
    packages::spline::RegisterSplineTypes(engine::TypeRegistry::Current());
    coins = Spawn("Coins/CoinManager")->GetComponent<CoinManager>();
    camera = CameraFollower::FindOnMainCamera();  // the race scene's
    manager->levels = {engine::Resources::LoadChecked<engine::Template>("Levels/Test/CoinLevel")};
    Step();
  }
  ~RaceFlowHooksTest() override { MapRecordManager::ResetForTests(); }

  CoinManager* coins = nullptr;
  CameraFollower* camera = nullptr;
};

TEST_F(RaceFlowHooksTest, CountdownLaysCoinsFliesTheCameraInAndTimesFromGo) {
  FirebaseController::InGameGold = true;
  // Set before LoadingFinished, because that is when the camera takes its distance from the
  // tuning.
  FirebaseController::CameraDistance = 25.0f;
  manager->LoadingFinished();
  EXPECT_EQ(camera->zDistance, 25.0f) << "from the tuning at start-up";
  // Set by hand, since calling StartGame directly skips the search that normally decides the
  // count.
  manager->activePlayerCount = 1;
  manager->StartGame();
  EXPECT_FALSE(camera->followPlayer);
  EXPECT_LT(camera->GetTransform()->Position().z, -50.0f) << "placed 30 m behind its follow point";
  EXPECT_TRUE(coins->activeCoins.empty()) << "coins come with the countdown";

  Step(2);
  EXPECT_EQ(coins->activeCoins.size(), 6u) << "the normal group of the test level";
  EXPECT_FALSE(MapRecordManager::Instance().IsTimerActive());

  RunSeconds(1.8);
  EXPECT_TRUE(camera->followPlayer) << "the fly-in takes 1.7 s";
  // The two runs add up to 3.6 s, just past GO at 3.5 s, so the timer should show about 0.1 s; the
  // bounds of 0 and 0.2 leave room for the extra frames.
  RunSeconds(1.8);
  EXPECT_TRUE(MapRecordManager::Instance().IsTimerActive()) << "started at GO, 3.5 s after the countdown began";
  const float timed = MapRecordManager::Instance().GetLastTimeOfMap();
  EXPECT_GT(timed, 0.0f);
  EXPECT_LT(timed, 0.2f);
}

}  // namespace
}  // namespace race_tests
