/*
 * Covers the computer racers' stored difficulty, their tapping at hint volumes and the textures
 * and models they are given. A race result raised through GameManager moves the level kept by
 * AILevels in PlayerPrefs. Entering a hint volume makes the racer's brain decide from the volume's
 * flags and its hardness whether to tap; it marks the tap as pending in onUpdate with a delay in
 * reactionFreezeTime, and later steps turn it into a jump. The tap and looks tests seed the random
 * generator and compare rates over many draws with a tolerance. Map, lap and season are set by the
 * tests that depend on them, before the call that reads them.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ObstacleFixture.h"
#include "RaceFakes.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/ai/AILevels.h"
#include "race/ai/AIPlayerNew.h"
#include "race/ai/AiSkinManager.h"
#include "race/ai/TriggerInfo.h"
#include "race/flow/GameManager.h"
#include "race/progress/GameKeys.h"
#include "race/racer/RaceLayers.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::Vector3;

// ---------------------------------------------------------------------------------------------------------------
// Stored difficulty

class AILevelsTest : public RaceFixture {};

// First place adds the increase and the later ranks tried here subtract the decrease, with the
// result held to 10 to 90: 88 + 5 = 93 gives 90, 12 - 5 = 7 gives 10, and 50 - 8 = 42 stays as it
// is.
TEST_F(AILevelsTest, RaceResultMovesTheLevelWithinItsBounds) {
  AILevels& levels = AILevels::Instance();
  // stored, rank, increase, decrease, expected
  for (const auto& [stored, rank, up, down, expected] :
       {std::tuple{88, 1, 5, 5, 90}, std::tuple{90, 1, 5, 5, 90}, std::tuple{12, 2, 5, 5, 10},
        std::tuple{50, 4, 5, 8, 42}, std::tuple{30, 1, 7, 5, 37}, std::tuple{95, 1, 5, 5, 90}}) {
    // Written straight to the store, past the setter, so that each row starts from exactly this
    // value.
    engine::PlayerPrefs::SetInt(GameKeys::currentAILevel, stored);
    // The amounts live in the shared instance and carry over between rows, so both are set every
    // time.
    levels.SetIncreaseAmount(up);
    levels.SetDecreaseAmount(down);
    levels.RaceFinished(rank);
    EXPECT_EQ(levels.CurrentAILevel(), expected) << stored << " rank " << rank;
    EXPECT_TRUE(Logs().Contains("current ai level: " + std::to_string(expected)));
  }
}

TEST_F(AILevelsTest, ReadClampsToTheTunedMaximumWriteToAHundred) {
  AILevels& levels = AILevels::Instance();
  // Two limits apply: 150 is stored as 100, and reading then lowers it to the tuned maximum.
  levels.SetCurrentAILevel(150);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameKeys::currentAILevel, 0), 100);
  EXPECT_EQ(levels.CurrentAILevel(), FirebaseController::AIMaxValue);
  levels.SetCurrentAILevel(3);
  // Reading also has a lower bound, so 3 comes back as 10.
  EXPECT_EQ(levels.CurrentAILevel(), 10);
}

// ---------------------------------------------------------------------------------------------------------------
// Tap decisions

class ComputerRacerTest : public ObstacleFixture {
 protected:
  // A fixed seed makes the random delays and tap rates repeat from run to run.
  ComputerRacerTest() { engine::Random::Seed(1234); }

  // Points brain at the new racer, so Enter, Exit and TapRate act on the one created last. It has
  // to run before any of them.
  Controller* Computer(float hardness, const Vector3& at = Vector3(0, 1, 0)) {
    Controller* racer = RaceFrom(at, Vector3::right, true);
    brain = racer->GetComponent<AIPlayerNew>();
    brain->SetAIHardnessLevel(static_cast<int>(hardness));
    return racer;
  }
  /// A hint volume far above the track.
  engine::GameObject* Hint(const std::function<void(TriggerInfo&)>& flags = {}) {
    engine::GameObject* volume = Volume("Hint", Vector3(0, 300, 0), Vector3(1, 1, 1), RaceLayers::aiTrigger);
    // Without flags the volume gets no TriggerInfo at all, which differs from a TriggerInfo with
    // no flag set.
    if (flags) flags(*volume->AddComponent<TriggerInfo>());
    return volume;
  }
  // Calls the handler directly instead of moving the racer into the volume, so the test decides
  // the moment of entry.
  void Enter(engine::GameObject* volume) { brain->OnTriggerEnter(volume->GetComponent<engine::Collider>()); }
  void Exit(engine::GameObject* volume) { brain->OnTriggerExit(volume->GetComponent<engine::Collider>()); }
  /// Share of `trials` entries of `volume` that leave a tap pending.
  double TapRate(engine::GameObject* volume, int trials = 3000) {
    int taps = 0;
    for (int i = 0; i < trials; ++i) {
      // Cleared before each entry; otherwise one pending tap would be counted again in all later
      // trials.
      brain->onUpdate = false;
      Enter(volume);
      taps += brain->onUpdate ? 1 : 0;
    }
    return static_cast<double>(taps) / trials;
  }

  AIPlayerNew* brain = nullptr;
};

TEST_F(ComputerRacerTest, OnlyThePlayersNormalRacesMoveTheStoredLevel) {
  // Both kinds of racer are present when the event is raised. If the computer racer reacted too,
  // the win would give 60 instead of 55.
  RaceFrom(Vector3(0, 1, 0));  // the player
  Computer(50, Vector3(-2, 1, 0));
  auto* flow = engine::GameObject::Create("Flow")->AddComponent<GameManager>();
  AILevels& levels = AILevels::Instance();
  levels.SetCurrentAILevel(50);
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(levels.CurrentAILevel(), 55) << "one step for the player's win, none for the computer racer";
  // Third place takes the step of 5 back: 55 - 5 = 50.
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 3);
  EXPECT_EQ(levels.CurrentAILevel(), 50);
  flow->isBonusMode = true;
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(levels.CurrentAILevel(), 50) << "bonus levels leave it alone";
  // Switched off again so that the record flag alone is what holds the level at 50.
  flow->isBonusMode = false;
  flow->isRecordMode = true;
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(levels.CurrentAILevel(), 50) << "and so do world-record runs";
}

TEST_F(ComputerRacerTest, HardnessOutsideItsRangeIsWarnedAndClamped) {
  Computer(50);
  // The log names the value asked for, 120, while the racer keeps 100.
  brain->SetAIHardnessLevel(120);
  EXPECT_FLOAT_EQ(brain->GetHardnessLevel(), 100.0f);
  EXPECT_TRUE(Logs().Contains("limit exceeded: 120"));
  brain->SetAIHardnessLevel(-3);
  EXPECT_FLOAT_EQ(brain->GetHardnessLevel(), 0.0f);
}

TEST_F(ComputerRacerTest, DelaysShrinkWithHardnessWhileTheDoubleTapGapGrows) {
  Computer(0);
  struct Range {
    const char* name;
    // A member function pointer lets one loop run all six delays.
    float (AIPlayerNew::*delay)() const;
    // The bounds of the random delay at hardness 0, and the single value expected at hardness 100.
    float low0, high0, at100;
  };
  const Range ranges[] = {
      {"normal", &AIPlayerNew::GetNormalJumpDelay, 0.28f, 0.4f, 0.0f},
      {"swing", &AIPlayerNew::GetSwingJumpDelay, 0.28f, 0.4f, 0.0f},
      {"climbing", &AIPlayerNew::GetClimbingDelay, 0.35f, 0.5f, 0.0f},
      {"double gap", &AIPlayerNew::GetDoubleJumpDelay, 0.3f, 0.39f, 0.6f},
      {"first tap", &AIPlayerNew::GetDoubleJumpFirstDelay, 0.07f, 0.1f, 0.0f},
      {"minimum", &AIPlayerNew::GetMinimumNormalJumpDelay, 0.1f, 0.1f, 0.0f},
  };
  for (const Range& range : ranges) {
    // The previous range left the hardness at 100, so it is reset here.
    brain->SetAIHardnessLevel(0);
    for (int i = 0; i < 200; ++i) {
      // The parentheses are needed, because the call binds tighter than ->*.
      const float value = (brain->*range.delay)();
      EXPECT_GE(value, range.low0 - 1e-5f) << range.name;
      EXPECT_LE(value, range.high0 + 1e-5f) << range.name;
    }
    // At full hardness the random spread is gone, so one reading is enough.
    brain->SetAIHardnessLevel(100);
    EXPECT_NEAR((brain->*range.delay)(), range.at100, 1e-5f) << range.name;
  }
}

TEST_F(ComputerRacerTest, SomeMapsScaleTheDelaysAndLateMapsAlwaysDoubleTap) {
  Computer(0);
  auto* flow = engine::GameObject::Create("Flow")->AddComponent<GameManager>();
  ASSERT_EQ(GameManager::Instance(), flow);
  // map index, normal delay range at hardness 0, climbing delay range
  for (const auto& [map, normalLow, normalHigh, climbLow, climbHigh] :
       {std::tuple{24, 0.112f, 0.16f, 0.35f, 0.5f}, std::tuple{21, 0.28f, 0.4f, 0.175f, 0.25f},
        std::tuple{19, 0.28f, 0.4f, 0.28f, 0.4f}}) {
    // Map 24 scales the normal delay by 0.4 (0.28 to 0.112, 0.4 to 0.16), map 21 halves the
    // climbing delay and map 19 scales it by 0.8 (0.35 to 0.28). The other delay keeps its usual
    // range.
    flow->currentMapIndex = MapIndex(map);
    for (int i = 0; i < 100; ++i) {
      const float normal = brain->GetNormalJumpDelay();
      const float climb = brain->GetClimbingDelay();
      EXPECT_TRUE(normal >= normalLow - 1e-5f && normal <= normalHigh + 1e-5f) << map << ": " << normal;
      EXPECT_TRUE(climb >= climbLow - 1e-5f && climb <= climbHigh + 1e-5f) << map << ": " << climb;
    }
  }
  // Here the gap is 0.5 s longer than the usual 0.3 to 0.39 at hardness 0.
  flow->currentMapIndex = MapIndex(18);
  const float gap = brain->GetDoubleJumpDelay();
  EXPECT_TRUE(gap >= 0.8f - 1e-5f && gap <= 0.89f + 1e-5f) << gap;

  engine::GameObject* doubleTap = Hint([](TriggerInfo& t) { t.isDoubleJump = true; });
  flow->currentMapIndex = MapIndex(15);
  for (int i = 0; i < 200; ++i) {
    // Cleared so that each entry has to set it anew; without this the first double tap would
    // satisfy all 200 passes.
    brain->isDoubleJumpActive = false;
    Enter(doubleTap);
    ASSERT_TRUE(brain->isDoubleJumpActive) << "from map index 15 on, a hardness-0 racer double-taps too";
  }
}

// Optional and trap volumes draw fewer taps as hardness grows, best-way volumes draw more, and
// plain ones are tapped regardless.
TEST_F(ComputerRacerTest, WrongTapRatesFollowHardness) {
  Computer(0);
  struct Case {
    const char* name;
    std::function<void(TriggerInfo&)> flags;
    double rateAt0, rateAt100;
  };
  // The fractions count whole-number draws: at hardness 0, 100 of 101 values tap an optional
  // volume, 31 of 101 (about 0.31) take the best way and 99 of 100 fall for a trap.
  const Case cases[] = {
      {"plain", [](TriggerInfo&) {}, 1.0, 1.0},
      {"optional", [](TriggerInfo& t) { t.isOptional = true; }, 100.0 / 101, 0.0},
      {"best way", [](TriggerInfo& t) { t.isBestWay = true; }, 31.0 / 101, 1.0},
      {"trap", [](TriggerInfo& t) { t.isTrap = true; }, 99.0 / 100, 0.0},
  };
  for (const Case& c : cases) {
    engine::GameObject* volume = Hint(c.flags);
    brain->SetAIHardnessLevel(0);
    // Over 3000 trials the standard error of a rate is at most about 0.009, so 0.03 leaves more
    // than three of them.
    EXPECT_NEAR(TapRate(volume), c.rateAt0, 0.03) << c.name;
    brain->SetAIHardnessLevel(100);
    EXPECT_NEAR(TapRate(volume), c.rateAt100, 0.03) << c.name;
  }
}

TEST_F(ComputerRacerTest, TrapsCatchNobodyAfterTheFirstLap) {
  Controller* racer = Computer(0);
  // Hardness 0 would tap a trap 99 times in 100, so a rate of exactly 0 comes from the lap count.
  racer->currentLapCount = 1;
  EXPECT_EQ(TapRate(Hint([](TriggerInfo& t) { t.isTrap = true; })), 0.0);
}

TEST_F(ComputerRacerTest, DoubleTapVolumesAtFullHardnessAlwaysDoubleTapAtOnce) {
  Computer(100);
  Enter(Hint([](TriggerInfo& t) { t.isDoubleJump = true; }));
  EXPECT_TRUE(brain->onUpdate);
  EXPECT_TRUE(brain->isDoubleJumpActive);
  // The first tap has no delay at full hardness; the second volume, asking for a sudden first
  // jump, may hold it for up to 0.05 s.
  EXPECT_FLOAT_EQ(brain->reactionFreezeTime, 0.0f);
  Enter(Hint([](TriggerInfo& t) {
    t.isDoubleJump = true;
    t.suddenFirstJumpWhenDoubleJump = true;
  }));
  EXPECT_LE(brain->reactionFreezeTime, 0.05f);
}

TEST_F(ComputerRacerTest, PendingTapWaitsForItsDelayThenJumps) {
  Controller* racer = Computer(0);
  // The racer must be standing before the tap, so that the pending tap can turn into a ground
  // jump.
  StepFixed(10);  // settled on the ground
  Enter(Hint([](TriggerInfo& t) { t.isDelayedJump = true; }));
  // The delay is drawn on entry, so it is read here and compared with the time really waited.
  const float delay = brain->reactionFreezeTime;
  EXPECT_GE(delay, 0.28f);
  const float start = engine::Time::CurrentTime();
  const double waited = SecondsUntil([&] { return racer->GetLastJumpTime() > start; }, 2.0);
  // The jump happens on a frame, so the wait may differ from the delay by up to two frames of 1/60
  // s.
  EXPECT_NEAR(waited, delay, 2.0 / 60.0);
  EXPECT_FALSE(brain->onUpdate);
}

TEST_F(ComputerRacerTest, LeavingTheVolumeFiresAPendingTapAtOnce) {
  Controller* racer = Computer(0);
  StepFixed(10);
  engine::GameObject* volume = Hint([](TriggerInfo& t) { t.isDelayedJump = true; });
  Enter(volume);
  Step();
  const float start = engine::Time::CurrentTime();
  // At hardness 0 a delayed jump waits at least 0.28 s, and two steps take about 0.03 s. A jump
  // this early can therefore only come from leaving the volume.
  Exit(volume);
  Step();
  EXPECT_GE(racer->GetLastJumpTime(), start);
}

TEST_F(ComputerRacerTest, DoubleTapJumpsAgainAfterTheGap) {
  Controller* racer = Computer(100);
  StepFixed(10);
  Enter(Hint([](TriggerInfo& t) { t.isDoubleJump = true; }));
  // The first tap goes off in this step, and the gap of 0.6 s runs from here: no second jump after
  // 0.55 s, but one by 0.65 s.
  Step();
  EXPECT_TRUE(racer->GetDoubleJump()) << "the air jump is allowed for the second tap";
  // GetDoubleJump is the permission and IsDoubleJumped the jump itself; making the second jump
  // uses the permission up.
  EXPECT_FALSE(racer->IsDoubleJumped());
  RunSeconds(0.55);
  EXPECT_FALSE(racer->IsDoubleJumped()) << "the gap at full hardness is 0.6 s";
  RunSeconds(0.1);
  EXPECT_TRUE(racer->IsDoubleJumped());
  EXPECT_FALSE(racer->GetDoubleJump());
}

TEST_F(ComputerRacerTest, ClimbingVolumeKeepsTappingUntilTheRacerLeavesIt) {
  Controller* racer = Computer(100);
  StepFixed(10);
  engine::GameObject* volume = Hint([](TriggerInfo& t) {
    t.isClimbingUp = true;
    t.isPerfectClimbingUp = true;
  });
  Enter(volume);
  // The last jump time stays the same between jumps, so after the first entry the set grows just
  // when a new jump is made.
  std::set<float> jumps;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Step();
    jumps.insert(racer->GetLastJumpTime());
  }
  EXPECT_GE(jumps.size(), 3u) << "taps again after each landing";
  // Unlike a single tap, which clears onUpdate once it fires, climbing keeps it set until the
  // racer leaves the volume.
  EXPECT_TRUE(brain->onUpdate);
  Exit(volume);
  EXPECT_FALSE(brain->onUpdate);
  EXPECT_FALSE(brain->isClimbingUp);
}

TEST_F(ComputerRacerTest, SwingVolumeSchedulesAtMostOneTapPerTenSeconds) {
  Computer(100);
  engine::GameObject* volume = Hint([](TriggerInfo& t) { t.isSwing = true; });
  Enter(volume);
  EXPECT_TRUE(brain->onUpdate);
  // Cleared by hand, so that a later true can only come from a new entry.
  brain->onUpdate = false;
  RunSeconds(6.0);
  Enter(volume);
  EXPECT_FALSE(brain->onUpdate) << "within 10 s of the last entry";
  // The entries fall at about 0, 6, 12 and 22.5 s. The third is 12 s after the first but 6 s after
  // the second, and it is the last entry that counts; only the final gap of 10.5 s exceeds 10.
  RunSeconds(6.0);
  Enter(volume);
  EXPECT_FALSE(brain->onUpdate) << "the second entry refreshed the time";
  RunSeconds(10.5);
  Enter(volume);
  EXPECT_TRUE(brain->onUpdate);
}

TEST_F(ComputerRacerTest, ARacerBlockedOnTheGroundTapsAgainAfterStandingStillForASecond) {
  // A wall of the course across the track and no hint left to enter: the tap that should have cleared it was
  // missed. Nothing would ever make the racer tap again.
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->SetLayer(RaceLayers::ground);
  // The wall's near face is at 6.5 - 0.5 = 6.0, so the racer is held a little short of that.
  wall->GetTransform()->SetPosition(Vector3(6.5f, 1.0f, 0.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.0f, 2.0f, 6.0f));
  Controller* racer = Computer(100);
  int taps = 0;
  double firstTapAt = -1.0;
  double reachedWallAt = -1.0;
  while (engine::Time::CurrentTimeAsDouble() < 8.0 && taps == 0) {
    // Read before the step, because a jump made in the step changes the state. A jump is then
    // leaving the ground with an upward speed above 5.
    const bool wasOnGround = racer->GetState() == PlayerState::OnGround;
    Step();
    // Recorded once, at the first crossing of 5.4, as the start of the wait at the wall.
    if (reachedWallAt < 0.0 && Position(racer).x > 5.4f) reachedWallAt = engine::Time::CurrentTimeAsDouble();
    if (wasOnGround && Velocity(racer).y > 5.0f) {
      ++taps;
      firstTapAt = engine::Time::CurrentTimeAsDouble();
    }
  }
  ASSERT_GE(reachedWallAt, 0.0) << "the racer never reached the wall";
  ASSERT_EQ(taps, 1) << "no tap while it ran, one once it stood";
  // Measured from that crossing, the tap must come about stillRetryTime later; the upper bound
  // leaves more room than the lower one.
  EXPECT_GE(firstTapAt - reachedWallAt, AIPlayerNew::stillRetryTime - 0.05);
  EXPECT_LE(firstTapAt - reachedWallAt, AIPlayerNew::stillRetryTime + 0.3);
  EXPECT_GT(Position(racer).x, 5.0f);
}

TEST_F(ComputerRacerTest, ARacerStillRidingASwingTapsAgainAtItsReleaseVolume) {
  // Its tap at the first entry went before it took the seat; riding on, it meets the volume every swing.
  Controller* racer = Computer(0);
  engine::GameObject* volume = Hint([](TriggerInfo& t) { t.isSwing = true; });
  // This entry starts the 10 s in which a racer that is not riding would get no further tap.
  Enter(volume);
  brain->onUpdate = false;
  // The state is set directly, so no real swing is needed. After 3 s the 10 s have not passed,
  // which leaves riding as the reason for the new tap.
  racer->playerState = PlayerState::OnSwing;
  RunSeconds(3.0);
  Enter(volume);
  EXPECT_TRUE(brain->onUpdate) << "riding, with no tap pending";
  const float delay = brain->reactionFreezeTime;
  EXPECT_GE(delay, 0.28f);
  EXPECT_LE(delay, 0.4f);
  // A new draw between 0.28 and 0.4 would hardly give the same delay, so an equal value shows that
  // the pending tap was kept.
  Enter(volume);
  EXPECT_FLOAT_EQ(brain->reactionFreezeTime, delay) << "a pending tap is not scheduled again";
}

TEST_F(ComputerRacerTest, VolumesWithoutHintsTapAtOnceAndOtherLayersAreIgnored) {
  Computer(0);
  // This volume has no TriggerInfo, and even a hardness-0 racer taps without delay.
  Enter(Hint());
  EXPECT_TRUE(brain->onUpdate);
  EXPECT_FLOAT_EQ(brain->reactionFreezeTime, 0.0f);
  brain->onUpdate = false;
  // Has a TriggerInfo but is not on the aiTrigger layer: the layer decides whether a volume
  // counts, not the component.
  engine::GameObject* plain = Volume("Plain", Vector3(0, 300, 0), Vector3(1, 1, 1));
  plain->AddComponent<TriggerInfo>();
  Enter(plain);
  EXPECT_FALSE(brain->onUpdate);
}

// ---------------------------------------------------------------------------------------------------------------
// Looks

class RacerLooksTest : public RaceFixture {
 protected:
  RacerLooksTest() {
    engine::Random::Seed(99);
    manager = engine::GameObject::Create("Skins")->AddComponent<AiSkinManager>();
    // Six colours for five materials: with the player's shirt left out, five are still there and
    // no colour has to repeat. The textures are 1x1 because only their identity is compared.
    for (int i = 0; i < 6; ++i) {
      manager->colors.push_back(std::make_shared<engine::Texture2D>(1, 1));
      manager->skins.push_back(std::make_shared<engine::Texture2D>(1, 1));
    }
    for (int i = 0; i < 5; ++i) manager->aiMaterials.push_back(std::make_shared<engine::Material>());
  }
  bool IsSkin(const std::shared_ptr<engine::Texture2D>& texture) const {
    return AiSkinManager::CheckItemInList({manager->skins.begin(), manager->skins.end()}, texture);
  }
  /// Share of looks drawn from the skins, and of models other than 0, over `draws` searches.
  std::pair<double, double> Shares(int draws = 1000) {
    int skinLooks = 0, models = 0;
    for (int i = 0; i < draws; ++i) {
      // One search redraws all five materials but a single character id, so skins are divided by
      // draws * 5 and models by draws.
      manager->GenerateRandomSkins();
      for (const auto& material : manager->aiMaterials) skinLooks += IsSkin(material->mainTexture) ? 1 : 0;
      models += manager->GetCharacterId() != 0 ? 1 : 0;
    }
    return {static_cast<double>(skinLooks) / (draws * 5.0), static_cast<double>(models) / draws};
  }

  // As a member it is built before the constructor body runs, so it is in place when the skin
  // manager is created.
  FakeBridges bridges;
  AiSkinManager* manager = nullptr;
};

TEST_F(RacerLooksTest, LooksFollowTheSeasonShare) {
  // The share in percent is 0 in season 2 and 10 in season 3, and it has reached 25 by season 6,
  // where it stays in season 9.
  for (const auto& [season, share] : {std::pair{2, 0}, std::pair{3, 10}, std::pair{6, 25}, std::pair{9, 25}}) {
    SeasonManager::SetCurrentSeason(season);
    EXPECT_EQ(manager->GetRandomize(), share);
    const auto [skinShare, modelShare] = Shares();
    // A draw from 0 to 100 has 101 values, of which share + 1 count: 11 / 101 is about 0.11 for
    // share 10. Even share 0 leaves about 0.01.
    EXPECT_NEAR(skinShare, (share + 1) / 101.0, 0.02) << "season " << season;
    // The wider tolerance fits the smaller sample, 1000 models against 5000 materials.
    EXPECT_NEAR(modelShare, (share + 1) / 101.0, 0.035) << "season " << season;
  }
}

TEST_F(RacerLooksTest, EachDrawAvoidsThePlayersShirtAndRepeats) {
  SeasonManager::SetCurrentSeason(1);
  bridges.shirt = manager->colors[0];
  for (int i = 0; i < 100; ++i) {
    manager->GenerateRandomSkins();
    // A new set for each draw, since a colour may come back in the next one.
    std::set<const engine::Texture2D*> seen;
    for (const auto& material : manager->aiMaterials) {
      if (IsSkin(material->mainTexture)) continue;  // the rare skin draw
      EXPECT_NE(material->mainTexture, bridges.shirt);
      EXPECT_TRUE(seen.insert(material->mainTexture.get()).second) << "no colour twice in one draw";
    }
  }
}

TEST_F(RacerLooksTest, TooSmallAPoolStillEndsAndRepeatsOnlyOnceItIsUsedUp) {
  SeasonManager::SetCurrentSeason(1);
  // Two colours and two skins for five materials: unique looks run out, and the search must still
  // end with a texture on every material.
  manager->colors.resize(2);
  manager->skins.resize(2);
  manager->GenerateRandomSkins();
  std::set<const engine::Texture2D*> colours;
  for (const auto& material : manager->aiMaterials) {
    ASSERT_NE(material->mainTexture, nullptr);
    if (!IsSkin(material->mainTexture)) colours.insert(material->mainTexture.get());
  }
  EXPECT_EQ(colours.size(), 2u) << "both colours used before any repeats";
}

TEST_F(RacerLooksTest, UnknownTextureHasPureRed) {
  // Only colors[1] is given a colour; looking up colors[2] falls back to opaque red instead of
  // failing.
  manager->materialColorPair.colors.push_back({manager->colors[1], engine::Color::blue});
  EXPECT_EQ(manager->materialColorPair.GetColorOfTexture(manager->colors[1]), engine::Color::blue);
  EXPECT_EQ(manager->materialColorPair.GetColorOfTexture(manager->colors[2]), engine::Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace race_tests
