/*
 * Follows races from level creation through the countdown to laps, ranks, elimination and finish,
 * checking racers, panels and analytics on the way. The constructor finishes loading and empties
 * the journal. A test then calls StartSearching, which the fake matchmaking turns straight into a
 * built level unless it is held, and, where the racers must be running, RunToStart to step through
 * the countdown. Later events are triggered by direct calls on a racer or by raising the manager's
 * static events, so no test has to drive a full race.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/ai/AILevels.h"
#include "race/ai/AIPlayerNew.h"
#include "race/level/Level.h"
#include "race/pieces/LevelFinish.h"
#include "race/racer/CharacterBase.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;
using engine::Vector3;

class RaceFlowRaceTest : public RaceFlowFixture {
 protected:
  RaceFlowRaceTest() {
    manager->LoadingFinished();
    bridges.journal.clear();
  }

  std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect(0, 0, 8, 8));
  }
  /// Steps until the race has started; returns the game time it started at.
  double RunToStart() {
    // The value −1 means that no start has been seen; game time is not negative, so whatever time
    // the event stores ends the wait.
    double started = -1.0;
    // The subscription ends with this scope, so the static event does not keep a callback that
    // writes to a local variable already gone.
    auto subscription =
        GameManager::GameStartedEvent.SubscribeScoped([&](Level*) { started = engine::Time::CurrentTimeAsDouble(); });
    StepUntil([&] { return started >= 0.0; }, 400);
    return started;
  }
  // Running out of frames is recorded as a failure but does not stop the test; RunToStart then
  // returns −1.
  void StepUntil(const std::function<bool()>& done, int maxFrames) {
    EXPECT_TRUE(Engine().RunUntil(done, maxFrames)) << "not reached in " << maxFrames << " frames";
  }
};

TEST_F(RaceFlowRaceTest, CountdownShowsThreeTwoOneGoAndStartsTheRace3Point5SecondsAfterTheFrameEnds) {
  // The shipped scene wires its countdown picture, hidden, and the four counts' pictures.
  ASSERT_TRUE(manager->countDownImage) << "the race scene's countdown";
  EXPECT_FALSE(manager->countDownImage->GetGameObject()->ActiveSelf());
  for (const auto& sprite : {manager->count3, manager->count2, manager->count1, manager->countGO}) {
    ASSERT_TRUE(sprite && sprite->GetTexture()) << "every count has its picture";
  }
  EXPECT_EQ(manager->countGO->Name(), "CountGO");

  // An image and pictures made here replace the scene's own, so that each count can be recognised
  // by a short sprite name.
  auto* image = engine::GameObject::Create<engine::RectTransform>("Countdown")->AddComponent<engine::Image>();
  image->GetGameObject()->SetActive(false);
  manager->countDownImage = image;
  manager->count3 = Picture("3");
  manager->count2 = Picture("2");
  manager->count1 = Picture("1");
  manager->countGO = Picture("GO");

  std::vector<std::pair<std::string, double>> shown;
  double started = -1.0;
  // Both this and the manager's flag begin as true, so a false value at the end can only have been
  // read inside the start event after the manager cleared its flag.
  bool levelCompleteAtStart = true;
  auto subscription = GameManager::GameStartedEvent.SubscribeScoped([&](Level* level) {
    started = engine::Time::CurrentTimeAsDouble();
    levelCompleteAtStart = manager->levelComplated;
    EXPECT_EQ(level, manager->currentLevel.Get());
  });
  manager->levelComplated = true;
  manager->StartSearching();  // the fake matchmaking ends at once and starts the race
  ASSERT_TRUE(manager->currentLevel);
  EXPECT_FALSE(image->GetGameObject()->ActiveSelf()) << "nothing shows before the end of the frame";

  for (int frame = 0; frame < 300 && started < 0.0; ++frame) {
    Step();
    const bool visible = image->GetGameObject()->ActiveSelf();
    const std::string name = visible && image->GetSprite() ? image->GetSprite()->Name() : "";
    // An entry is added only when the visible picture changes, so the list keeps the first frame
    // of each count. Hidden frames add nothing, which is why exactly four entries are expected.
    if (visible && (shown.empty() || shown.back().first != name)) {
      shown.emplace_back(name, engine::Time::CurrentTimeAsDouble());
    }
  }
  ASSERT_EQ(shown.size(), 4u);
  // The countdown first waits for the end of the frame, so times are measured from the first
  // picture and not from StartSearching. GO appears at 3.0 s, stays for half a second, and the
  // race starts at 3.5 s.
  const double endOfFrame = shown[0].second;
  EXPECT_EQ(shown[0].first, "3");
  EXPECT_EQ(shown[1].first, "2");
  EXPECT_EQ(shown[2].first, "1");
  EXPECT_EQ(shown[3].first, "GO");
  EXPECT_NEAR(shown[1].second - endOfFrame, 1.0, 1e-9);
  EXPECT_NEAR(shown[2].second - endOfFrame, 2.0, 1e-9);
  EXPECT_NEAR(shown[3].second - endOfFrame, 3.0, 1e-9);
  EXPECT_NEAR(started - endOfFrame, 3.5, 1e-9);
  EXPECT_FALSE(image->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(levelCompleteAtStart) << "cleared before the race starts";
}

TEST_F(RaceFlowRaceTest, LevelCreationActivatesTheRaceAndHoldsEveryRacerAtTheStart) {
  AILevels::Instance().SetCurrentAILevel(90);
  FirebaseController::AIMaxValue = 90;
  // Holding matchmaking leaves time to subscribe after the racer count is known but before the
  // level exists; EndMatchmaking then builds the level within the call.
  bridges.holdMatchmaking = true;
  manager->StartSearching();
  ASSERT_EQ(manager->activePlayerCount, 4);
  std::vector<std::string> order;
  auto created = GameManager::LevelCreatedEvent.SubscribeScoped([&](Level* level) {
    order.push_back("LevelCreated " + level->GetGameObject()->Name());
    EXPECT_TRUE(Racer(0)->PlayerIsActive()) << "racers are activated first";
  });
  bridges.EndMatchmaking();
  EXPECT_EQ(order, std::vector<std::string>{"LevelCreated TestLevel(Clone)"});

  for (int i = 0; i < 5; ++i) {
    Controller* racer = Racer(i);
    // Four racers take part, so indices 0 to 3 are active and index 4 is the spare slot. Being
    // active is not the same as being alive, which comes only when the race starts.
    EXPECT_EQ(racer->PlayerIsActive(), i < 4) << i;
    EXPECT_EQ(racer->GetTransform()->Position(), Vector3(0, 1, 0)) << "every racer is placed, active or not";
    EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
    EXPECT_FALSE(racer->IsPlayerAlive());
  }
  EXPECT_TRUE(Racer(0)->GetRigidbody()->IsKinematic()) << "held still until the start";
  for (int i = 1; i < 5; ++i) {
    const float hardness = Racer(i)->GetComponent<AIPlayerNew>()->hardnessLevel;
    EXPECT_GE(hardness, 72.0f) << "level 90: 90 − 18";
    EXPECT_LE(hardness, 94.0f) << "level 90: 90 + 4";
  }
  EXPECT_EQ(bridges.journal.back(), "ShowPanel 3");

  EXPECT_FALSE(Racer(4)->GetGameObject()->ActiveSelf()) << "the spare slot leaves the scene";

  const double started = RunToStart();
  EXPECT_GT(started, 0.0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Racer(i)->IsPlayerAlive()) << i;
  EXPECT_FALSE(Racer(4)->IsPlayerAlive());
  // Out of the physics: the start holds the four racers' capsules, not the spare one's.
  std::vector<Controller*> atTheStart;
  for (engine::Collider* found : engine::Physics::OverlapSphere(Vector3(0, 1, 0), 0.5f)) {
    // Colliders without a Controller, such as parts of the level, are passed over; only racers are
    // counted.
    if (auto* racer = found->GetComponent<Controller>()) atTheStart.push_back(racer);
  }
  EXPECT_EQ(atTheStart.size(), 4u);
  EXPECT_EQ(std::count(atTheStart.begin(), atTheStart.end(), Racer(4)), 0);
  EXPECT_FALSE(Racer(0)->GetRigidbody()->IsKinematic());
  EXPECT_EQ(Racer(0)->GetRigidbody()->GetCollisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
  EXPECT_EQ(manager->GetLivePlayerCount(), 4);
  EXPECT_EQ(manager->GetActivePlayerOnGame(), 4);
  // StartGame is called directly with a count of 5, because a new search would set the count back
  // to 4.
  manager->activePlayerCount = 5;
  manager->StartGame();
  EXPECT_TRUE(Racer(4)->GetGameObject()->ActiveSelf()) << "the next race that needs the slot takes it back";
  EXPECT_TRUE(Racer(4)->nameField->GetGameObject()->ActiveInHierarchy());
}

TEST_F(RaceFlowRaceTest, TheNextRaceReplacesThePreviousLevel) {
  manager->StartSearching();
  // An ObjectRef turns false once its object is destroyed, whereas a plain pointer would go on
  // holding the old address.
  engine::ObjectRef<Level> first = manager->currentLevel;
  ASSERT_TRUE(first);
  manager->StartSearching();
  // A whole frame passes before the check, so it holds whether the old level goes at once or at
  // the end of the frame.
  Step();
  EXPECT_FALSE(first) << "the previous level is destroyed";
  EXPECT_TRUE(manager->currentLevel);
}

TEST_F(RaceFlowRaceTest, RacerCountAboveTheRacersInTheSceneIsCappedWithALogLine) {
  // The scene has only five racers, so the count of 8 has to be lowered before it is used to index
  // them.
  FirebaseController::BattleRoyalePlayerCount = 8;
  manager->StartSearching();
  EXPECT_EQ(manager->activePlayerCount, 5);
  EXPECT_TRUE(Logs().Contains("8 racers asked for but the scene has 5; racing with 5"));
  EXPECT_EQ(manager->GetActivePlayerOnGame(), 5);
}

TEST_F(RaceFlowRaceTest, NoLevelTemplatesIsRefusedWithALogLine) {
  manager->levels.clear();
  // InitGame runs again so that the map order is rebuilt from the empty list before the search
  // uses it.
  manager->InitGame();
  manager->StartSearching();
  EXPECT_TRUE(Logs().Contains("no level templates: the race cannot start"));
  EXPECT_FALSE(manager->currentLevel);
  // Four seconds outlast the 3.5 s countdown, so a race that had started in spite of the refusal
  // would have live racers by now.
  RunSeconds(4.0);
  EXPECT_EQ(manager->GetLivePlayerCount(), 0);
}

TEST_F(RaceFlowRaceTest, CoinGroupsFollowTheRaceKind) {
  // The test level carries no coin groups, so only the choice is visible: no failure with absent groups.
  FirebaseController::InGameGold = true;
  manager->StartSearching();
  ASSERT_TRUE(manager->currentLevel);
  engine::GameObject* normal = engine::GameObject::Create("Normal");
  engine::GameObject* bonus = engine::GameObject::Create("Bonus");
  manager->currentLevel->normalGoldPath = normal;
  manager->currentLevel->bonusGoldPath = bonus;
  // New objects start active, so this call has to hide the normal group itself. The later calls
  // must likewise undo the one before: None hides the bonus group, and Normal brings back a group
  // that was off.
  manager->currentLevel->SetGoldType(LevelGoldType::Bonus);
  EXPECT_FALSE(normal->ActiveSelf());
  EXPECT_TRUE(bonus->ActiveSelf());
  manager->currentLevel->SetGoldType(LevelGoldType::None);
  EXPECT_FALSE(normal->ActiveSelf());
  EXPECT_FALSE(bonus->ActiveSelf());
  manager->currentLevel->SetGoldType(LevelGoldType::Normal);
  EXPECT_TRUE(normal->ActiveSelf());
  EXPECT_FALSE(bonus->ActiveSelf());
}

TEST_F(RaceFlowRaceTest, PlayerLapsReachTheInRacePanel) {
  // The default mode is changed, not gameMode, because a search sets gameMode afresh from the
  // default.
  manager->defaultGameMode = GameMode::fixedLap;
  manager->StartSearching();
  RunToStart();
  Controller* player = Racer(0);
  Controller* rival = Racer(1);
  LevelFinish* finish = manager->currentLevel->GetGameObject()->GetComponentInChildren<LevelFinish>();
  ASSERT_NE(finish, nullptr);
  // Both racers finish a lap on the same line, but only racer 0 is the player. The single entry
  // reads lap 1 of 3.
  player->OnLapFinished(*finish);
  rival->OnLapFinished(*finish);
  EXPECT_EQ(bridges.Calls("SetLapCount"), std::vector<std::string>{"SetLapCount 1 3"}) << "the player's laps only";

  FirebaseController::ShowLapOnBR = false;
  // The mode changes in mid-race and the journal is kept, so a count that stays at 1 shows that
  // this lap was not reported.
  manager->gameMode = GameMode::battleRoyale;
  player->OnLapFinished(*finish);
  EXPECT_EQ(bridges.Calls("SetLapCount").size(), 1u) << "battle royale without the lap display";
}

TEST_F(RaceFlowRaceTest, RankMarksAndTheEliminationNotice) {
  manager->StartSearching();
  RunToStart();
  Controller* leader = Racer(1);
  Controller* last = Racer(3);
  // Joins the visible marks into one word, so a racer showing both would read "crownskull" and
  // match none of the expected values.
  auto marks = [](Controller* racer) {
    CharacterBase* model = racer->activeCharacter.Get();
    return std::string(model->crown->ActiveSelf() ? "crown" : "") + (model->skull->ActiveSelf() ? "skull" : "");
  };
  leader->UpdateRank(1);
  // With four racers, rank 4 is the last place, which earns the skull and sends the elimination
  // notice; rank 2 below earns no mark.
  last->UpdateRank(4);
  Racer(2)->UpdateRank(2);
  EXPECT_EQ(marks(leader), "crown");
  EXPECT_EQ(marks(last), "skull");
  EXPECT_EQ(marks(Racer(2)), "");
  EXPECT_EQ(last->GetPlayerRank(), 4);
  EXPECT_EQ(bridges.Calls("SetEliminatePlayer"), std::vector<std::string>{"SetEliminatePlayer 3 "});

  manager->gameMode = GameMode::fixedLap;
  // The rank is the same as before, so the marks must be worked out again on each call and not
  // only when the rank changes; otherwise the skull would stay.
  last->UpdateRank(4);
  EXPECT_EQ(marks(last), "") << "no skull in a fixed-lap race";
  EXPECT_EQ(bridges.Calls("SetEliminatePlayer").size(), 1u);

  FirebaseController::IndicatorOn = false;
  leader->UpdateRank(1);
  EXPECT_EQ(marks(leader), "");

  // Racer 4 began with rank 5, its index plus one, and is not among the four racing, so the new
  // rank is ignored.
  Racer(4)->UpdateRank(2);
  EXPECT_EQ(Racer(4)->GetPlayerRank(), 5) << "a racer that is not racing keeps its rank";
}

TEST_F(RaceFlowRaceTest, LoserFinishBrakesThenResetsAndStillCriesAfterItsOwnReset) {
  manager->StartSearching();
  RunToStart();
  RunSeconds(1.5);
  Controller* racer = Racer(0);
  racer->FinishGame(false);
  // The losing finish does not end within the call: the racer stays alive while it brakes, and the
  // reset that clears its laps and speed comes afterwards.
  StepUntil([&] { return !racer->IsPlayerAlive(); }, 120);
  EXPECT_EQ(racer->GetLapCount(), 0);
  EXPECT_EQ(racer->GetRigidbody()->Velocity(), Vector3::zero);
  // The cry is one of two variants, so either value is accepted.
  const float cry = racer->GetCurrentAnim()->GetFloat("CryType");
  EXPECT_TRUE(cry == 0.0f || cry == 1.0f);
  // The reset is called from inside the finish routine, and stopping a routine takes effect only
  // at its next wait. The lines after the reset therefore still start the cry; a wait placed
  // between the two would lose it.
  Step();
  EXPECT_TRUE(racer->GetCurrentAnim()->GetCurrentAnimatorStateInfo(0).IsName("Cry"))
      << "the reset stopped the finish routine only at its next wait";
}

TEST_F(RaceFlowRaceTest, WinnerDancesFacingTheCameraAndHidesTheEliminationNotice) {
  bridges.animationInUse = 2;
  manager->StartSearching();
  RunToStart();
  Controller* racer = Racer(0);
  // Unlike the losing finish, this one takes effect within the call, so the checks below need no
  // frames before them.
  racer->FinishRace(true);
  EXPECT_FALSE(bridges.eliminationNotice->ActiveSelf());
  EXPECT_FALSE(racer->IsPlayerAlive());
  EXPECT_EQ(racer->GetCurrentAnim()->GetFloat("DanceType"), 2.0f);
  // The race camera stands on the negative z side, so half a turn about y points a model that
  // looks along +z towards it.
  EXPECT_NEAR(racer->activeCharacter->GetTransform()->EulerAngles().y, 180.0f, 1e-3f);
  Step(2);  // the reset's "Finish" takes the first update, the dance the next
  EXPECT_TRUE(racer->GetCurrentAnim()->GetCurrentAnimatorStateInfo(0).IsName("Dance"));
}

TEST_F(RaceFlowRaceTest, EliminatedRacerVanishesBehindItsEffectForTwoSeconds) {
  manager->StartSearching();
  RunToStart();
  Controller* racer = Racer(2);
  // The model, the name and the effect all switch within this call; no frame is stepped before
  // they are checked.
  racer->Die();
  EXPECT_FALSE(racer->IsPlayerAlive());
  EXPECT_FALSE(racer->activeCharacter->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(racer->nameField);
  EXPECT_FALSE(racer->nameField->GetGameObject()->ActiveInHierarchy()) << "no name floats over the vanished racer";
  ASSERT_TRUE(racer->dieFx);
  EXPECT_TRUE(racer->dieFx->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(racer->dieFx->IsPlaying());
  // The effect lasts two seconds, and the extra 0.1 s puts the check safely past its end. One of
  // four racers is out, which leaves three alive.
  RunSeconds(2.1);
  EXPECT_FALSE(racer->dieFx->GetGameObject()->ActiveSelf());
  EXPECT_EQ(manager->GetLivePlayerCount(), 3);
}

TEST_F(RaceFlowRaceTest, NormalRaceResultReachesTheAnalyticsForThePlayerOnly) {
  manager->StartSearching();
  RunToStart();
  // The event is raised by hand in place of a finished race; its second value is the player's
  // rank, so 1 reports a win and 3 a loss.
  GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, 1);
  GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, 3);
  // Calls matches the beginning of an entry, so "Game" collects wins and losses alike, in the
  // order they were made.
  EXPECT_EQ(bridges.Calls("Game"), (std::vector<std::string>{"GameWinEvent 0", "GameLoseEvent 0"}));
  manager->isBonusMode = true;
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(bridges.Calls("Game").size(), 2u) << "not after a bonus level";
}

TEST_F(RaceFlowRaceTest, PlayerWearsTheStoreCharacterAndShirt) {
  // The store's choice is read when the search begins, so the character and the shirt must be set
  // before it.
  bridges.characterInUse = 2;
  bridges.shirt = std::make_shared<engine::Texture2D>(2, 2);
  manager->StartSearching();
  Step();
  Controller* player = Racer(0);
  EXPECT_EQ(player->GetActiveCharacterId(), 2);
  EXPECT_EQ(player->playerMaterial->mainTexture, bridges.shirt);
  EXPECT_TRUE(player->characters[2]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(player->characters[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Racer(1)->GetActiveCharacterId(), 0) << "computer racers do not take the store's choice";

  // Four models have ids 0 to 3, so 9 falls back to model 0 with a log line. Raising the event
  // alone is enough for the player to read the choice again, without a new race.
  bridges.characterInUse = 9;
  GameManager::StartSearchingEvent.Raise();
  EXPECT_EQ(player->GetActiveCharacterId(), 0);
  EXPECT_TRUE(Logs().Contains("character id 9 is not among the 4 models"));
}

}  // namespace
}  // namespace race_tests
