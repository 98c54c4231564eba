/*
 * Checks how racers are placed during a race and how those places reach the rows on screen. In a
 * ranking run the manager warps a path source to one racer after another, asks for a path to the
 * finish, turns the corners into a distance, then sorts and publishes playerRank. A scripted path
 * source replaces the mesh where exact distances and delays matter. The display tests set
 * playerRank by hand and read the rows, while the race tests drive whole races in the scene and
 * read its own display. Mode, racer count and finished list live in the shared game manager, so
 * tests set them before the run or display call that depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "race/level/Level.h"
#include "race/level/NavMeshManager.h"
#include "race/level/RankingManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::GameObject;
using engine::Vector3;

/// A path source whose paths run straight from the probe to the destination, answered `pendingFrames` frames after
/// the request. Points with an x in `offMesh` are off the mesh, in `refused` refused; `neverReady` never answers.
class FakeProbe final : public RankPathProbe {
 public:
  void Warp(const Vector3& position) override {
    at = position;
    warps.push_back(position);
  }
  // The x of the last warp is cut to a whole number before the lookup, so an entry of 90 covers
  // positions from 90 up to just below 91.
  bool IsOnNavMesh() const override { return !offMesh.contains(static_cast<int>(at.x)); }
  // Refusal depends on where the probe stands, not on the target, and leaves the destination and
  // the request count alone, so requests counts accepted paths only. An accepted path asked for on
  // frame 10 with the default delay of 1 is still pending on frame 10 and ready on frame 11.
  bool SetDestination(const Vector3& target) override {
    if (refused.contains(static_cast<int>(at.x))) return false;
    destination = target;
    readyFrame = engine::Time::FrameCount() + pendingFrames;
    ++requests;
    return true;
  }
  // While neverReady is set the frame does not matter. Clearing it releases a path that was asked
  // for earlier, because its readyFrame has passed by then.
  bool PathPending() const override { return neverReady || engine::Time::FrameCount() < readyFrame; }
  bool HasPath() const override { return !neverReady; }
  // With two corners the path length is the straight distance from the last warp to the
  // destination, so expected distances can be worked out by hand.
  std::vector<Vector3> Corners() const override { return {at, destination}; }

  Vector3 at;
  Vector3 destination;
  // Logged before the mesh or refusal is asked about, so a racer that gets no path still counts
  // here, though not in requests.
  std::vector<Vector3> warps;
  std::set<int> offMesh;
  std::set<int> refused;
  int pendingFrames = 1;
  bool neverReady = false;
  int requests = 0;
  std::int64_t readyFrame = 0;
};

class RankingTest : public RaceFlowFixture {
 protected:
  // The mode is assigned after LoadingFinished so that it holds whatever that call does to it.
  // Tests that need a battle royale set it again themselves.
  RankingTest() {
    manager->LoadingFinished();
    manager->gameMode = GameMode::fixedLap;
  }

  /// The first `count` racers of the scene racing at the given x positions (y 1), on a ranking with a fake probe
  /// and the finish at x 100.
  NavMeshManager* Ranking(const std::vector<float>& xs) {
    // The index in xs is also the racer's scene index, and the list goes to the ranking in that
    // order. With the finish at 100, a racer at x 10 measures about 90 and one at x 50 about 50.
    std::vector<Controller*> racers;
    for (size_t i = 0; i < xs.size(); ++i) {
      Controller* racer = Racer(static_cast<int>(i));
      // Both flags are needed: one says the racer takes part, the other that it is still running.
      // A racer whose isGamePlaying is false is not measured in a run.
      racer->isPlayerActive = true;
      racer->isGamePlaying = true;
      racer->MoveTo(Vector3(xs[i], 1, 0));
      racers.push_back(racer);
    }
    auto* ranking = GameObject::Create("Ranking")->AddComponent<NavMeshManager>();
    probe = std::make_shared<FakeProbe>();
    // The probe goes in before the ranking is initialised and before a run, so the runs ask the
    // fake instead of a mesh.
    ranking->SetPathProbe(probe);
    ranking->InitNavNesh(racers, Vector3(100, 1, 0));
    return ranking;
  }
  /// Starts a run and steps until it has published; the frames it took.
  int RunOnce(NavMeshManager* ranking) {
    // UpdateRanks only opens the run; the paths arrive over later frames, so the engine has to be
    // stepped. The limit of 100 frames turns a run that never publishes into a failed expectation
    // instead of an endless loop.
    ranking->UpdateRanks();
    int frames = 0;
    while (!ranking->lastUpdateFinished && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_TRUE(ranking->lastUpdateFinished);
    return frames;
  }
  // Listed by scene index, not by place: {3, 1, 2} means racer 0 is third, racer 1 first and racer
  // 2 second.
  std::vector<int> Ranks(int count) {
    std::vector<int> ranks;
    for (int i = 0; i < count; ++i) ranks.push_back(Racer(i)->playerRank);
    return ranks;
  }

  // Held jointly with the manager, so a test can change its answers or read its log while a run is
  // open. It is null until a test creates one.
  std::shared_ptr<FakeProbe> probe;
};

// Sorts hand-written lists, so no path is measured. More laps come first, then the smaller
// distance, and equal entries must stay in their old order, or racers running level would swap
// places from run to run.
TEST_F(RankingTest, SortIsByLapsThenDistanceAndKeepsTheOrderOfTies) {
  struct Entry {
    int racer;
    int laps;
    float distance;
  };
  struct Case {
    std::string what;
    std::vector<Entry> before;
    std::vector<int> after;
  };
  // In the second case racer 1 leads with 90 still to go because it has a lap more; racers 2 and 0
  // follow with 1 and 5. In the last case racer 1's distance of 0 beats racer 0's 3 on the same
  // lap, but racer 2's 0 does not lift it over a lap it lacks.
  const std::vector<Case> cases = {
      {"shorter first", {{0, 0, 30}, {1, 0, 10}, {2, 0, 20}}, {1, 2, 0}},
      {"a lap ahead wins over a shorter path", {{0, 0, 5}, {1, 1, 90}, {2, 0, 1}}, {1, 2, 0}},
      {"equal laps and distance keep their order", {{2, 0, 10}, {0, 0, 10}, {1, 0, 10}}, {2, 0, 1}},
      {"never measured (0) sorts ahead on its lap", {{0, 1, 3}, {1, 1, 0}, {2, 0, 0}}, {1, 0, 2}},
  };
  NavMeshManager* ranking = Ranking({0, 0, 0});
  for (const Case& c : cases) {
    ranking->ranks.clear();
    // The field order changes here: RankData takes the distance before the laps, while Entry lists
    // laps first.
    for (const Entry& e : c.before) ranking->ranks.push_back({Racer(e.racer), e.distance, e.laps});
    ranking->SortRanks();
    std::vector<int> order;
    for (const RankData& data : ranking->ranks) order.push_back(data.playerMotor->playerID);
    EXPECT_EQ(order, c.after) << c.what;
  }
  // The first leg is a 3-4-5 triangle and the second goes 6 straight up, giving 5 + 6 = 11. A
  // single corner has no leg and so no length.
  EXPECT_FLOAT_EQ(NavMeshManager::GetPathDistance({Vector3(0, 0, 0), Vector3(3, 4, 0), Vector3(3, 10, 0)}), 11.0f);
  EXPECT_EQ(NavMeshManager::GetPathDistance({Vector3(5, 5, 5)}), 0.0f);
}

TEST_F(RankingTest, ARunMeasuresEachRacingRacerInTurnAndPublishesTheRanks) {
  NavMeshManager* ranking = Ranking({10, 50, 30});
  const int frames = RunOnce(ranking);
  EXPECT_GE(frames, 3) << "one path at a time, each a frame later";
  // The distances are about 90, 50 and 70, so racer 1 leads, racer 2 is second and racer 0 third.
  EXPECT_EQ(Ranks(3), (std::vector<int>{3, 1, 2}));
  ASSERT_EQ(probe->warps.size(), 3u);
  EXPECT_EQ(probe->warps[0], Vector3(10, 1, 1)) << "the probe stands at the racer's x and y, at depth 1";
  EXPECT_EQ(Racer(1)->path.size(), 2u) << "the corners go to the racer";
  // The list is sorted by the time the run has finished, so index 0 is the leader. The probe's
  // depth of 1 makes the path a little longer than 50, hence the tolerance.
  EXPECT_NEAR(ranking->ranks[0].distance, 50.0f, 0.5f);

  // The leader finishes and falls behind; it is never measured again and keeps its rank.
  Racer(1)->isGamePlaying = false;
  Racer(1)->MoveTo(Vector3(0, 1, 0));
  Racer(0)->MoveTo(Vector3(70, 1, 0));
  Racer(2)->MoveTo(Vector3(60, 1, 0));
  probe->warps.clear();
  RunOnce(ranking);
  EXPECT_EQ(probe->warps.size(), 2u);
  // Racer 1 has stopped but was not added to finishedPlayers, so no place is reserved for it. The
  // two live racers, now about 30 and 40 away, are numbered from 1, and rank 1 appears twice.
  EXPECT_EQ(Ranks(3), (std::vector<int>{1, 1, 2})) << "the finished racer keeps rank 1";
  EXPECT_EQ(ranking->ranks.back().playerMotor.Get(), Racer(1));
  EXPECT_NEAR(ranking->ranks.back().distance, 50.0f, 0.5f) << "its last measurement stays";
}

TEST_F(RankingTest, RacersLevelWithOneAnotherMeasureLevelThoughTheirPathsComeFramesApart) {
  // Three racers side by side, running at one speed; each path comes a frame after the one before.
  NavMeshManager* ranking = Ranking({10, 10, 10});
  // Two frames a path make the racers' measurements come well apart. At half a unit of movement a
  // frame, reading positions live would make the last racer more than a unit nearer than the
  // first.
  probe->pendingFrames = 2;
  ranking->UpdateRanks();
  float x = 10.0f;
  for (int frame = 0; frame < 100 && !ranking->lastUpdateFinished; ++frame) {
    Step();
    x += 0.5f;
    for (int i = 0; i < 3; ++i) Racer(i)->MoveTo(Vector3(x, 1, 0));
  }
  ASSERT_TRUE(ranking->lastUpdateFinished);
  for (const RankData& data : ranking->ranks) {
    // From the starting x of 10 the way is 90, and the probe's depth adds at most about 0.006,
    // within the tolerance. A single frame's movement of 0.5 would already break it.
    EXPECT_NEAR(data.distance, 90.0f, 0.01f) << "measured where the run began";
    EXPECT_EQ(data.distance, ranking->ranks.front().distance);
  }
  EXPECT_EQ(Ranks(3), (std::vector<int>{1, 2, 3})) << "a tie keeps the order it had";
}

// Fixed-lap places are handed out from the front in finishing order, battle royale places from the
// back in knock-out order. The racers still running fill the gaps by distance.
TEST_F(RankingTest, ARacerWhosePlaceIsDecidedKeepsItAndTheOthersTakeThePlacesLeft) {
  struct Case {
    std::string what;
    GameMode mode;
    std::vector<int> finished;  // racers in the order the finish rules listed them
    std::vector<int> ranks;
  };
  // Racer 0 leads, racer 2 is last by distance; the finished racers' stale measurements would put them elsewhere.
  const std::vector<Case> cases = {
      {"the first home keeps first place, trailing where it stopped", GameMode::fixedLap, {2}, {2, 3, 1}},
      {"two home, in their order", GameMode::fixedLap, {1, 2}, {3, 1, 2}},
      {"knocked out of three takes the last place", GameMode::battleRoyale, {0}, {3, 1, 2}},
      {"the winner after two knock-outs", GameMode::battleRoyale, {1, 0, 2}, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    NavMeshManager* ranking = Ranking({60, 40, 20});
    manager->gameMode = c.mode;
    manager->activePlayerCount = 3;
    // The finished list lives in the shared manager and outlasts a case, so it is emptied before
    // the first run; leftover entries would already fix places in the {1, 2, 3} starting order.
    manager->finishedPlayers.clear();
    RunOnce(ranking);
    ASSERT_EQ(Ranks(3), (std::vector<int>{1, 2, 3})) << c.what;
    for (int racer : c.finished) {
      Racer(racer)->isGamePlaying = false;
      manager->finishedPlayers.emplace_back(Racer(racer));
    }
    // These are the places the racers started from, 60, 40 and 20. Distance alone would give {1,
    // 2, 3} again, so a changed rank can come only from the finished list.
    for (int i = 0; i < 3; ++i) Racer(i)->MoveTo(Vector3(60 - 20.0f * i, 1, 0));
    RunOnce(ranking);
    EXPECT_EQ(Ranks(3), c.ranks) << c.what;
    for (int i = 0; i < 3; ++i) {
      // A rank is one more than an index: a racer published as third must be at index 2 of the
      // list.
      EXPECT_EQ(ranking->ranks[static_cast<size_t>(c.ranks[static_cast<size_t>(i)] - 1)].playerMotor.Get(), Racer(i))
          << c.what << ": the list keeps the published order";
      Racer(i)->isGamePlaying = true;
    }
    // The old ranking is destroyed and a frame passes before the next case builds its own, so two
    // of them do not write ranks to the same racers.
    engine::Object::Destroy(ranking->GetGameObject());
    Step();
  }
}

TEST_F(RankingTest, OffTheMeshEndsTheRunAndARefusedPathSkipsTheRacer) {
  NavMeshManager* ranking = Ranking({10, 50, 30});
  RunOnce(ranking);
  ASSERT_EQ(Ranks(3), (std::vector<int>{3, 1, 2}));

  // The first racer cannot be placed: nobody is measured and the previous order is published again.
  Racer(0)->MoveTo(Vector3(90, 1, 0));
  Racer(2)->MoveTo(Vector3(80, 1, 0));
  // If the racers were measured at their new places, 90, 50 and 80, the ranks would be {1, 3, 2}.
  // Seeing {3, 1, 2} again, with no request made, shows that the run stopped at racer 0 before it
  // reached the others.
  probe->offMesh = {90};
  probe->requests = 0;
  RunOnce(ranking);
  EXPECT_EQ(probe->requests, 0);
  EXPECT_EQ(Ranks(3), (std::vector<int>{3, 1, 2}));

  // A refused path skips only that racer.
  probe->offMesh.clear();
  probe->refused = {90};
  RunOnce(ranking);
  EXPECT_EQ(probe->requests, 2);
  // Racer 2 now measures about 20 and racer 1 about 50, while racer 0 stays at its old 90 although
  // it stands 10 from the finish. Had the skip reset its distance to 0, it would have sorted
  // first.
  EXPECT_EQ(Ranks(3), (std::vector<int>{3, 2, 1})) << "the skipped racer keeps its old distance (90)";
}

// A run in progress blocks new ones until it is 0.4 s old; then UpdateRanks gives it up and starts
// again. Without that limit one lost path would freeze the ranks for the rest of the race.
TEST_F(RankingTest, ARunThatNeverGetsItsPathIsReplacedAfterFourTenthsOfASecond) {
  NavMeshManager* ranking = Ranking({10, 50});
  probe->neverReady = true;
  ranking->UpdateRanks();
  EXPECT_FALSE(ranking->lastUpdateFinished);
  const float began = ranking->lastCalculateTime;
  int restarts = 0;
  for (int frame = 0; frame < 30; ++frame) {  // half a second, refreshed every frame as the level does
    Step();
    // Counted after the step and just before the call, so a rise can only come from UpdateRanks
    // itself opening a new run.
    const size_t before = probe->warps.size();
    ranking->UpdateRanks();
    if (probe->warps.size() > before) {
      ++restarts;
      EXPECT_GT(engine::Time::CurrentTime() - began, 0.4f - 1e-4f);
    }
  }
  // At 60 frames a second the restart falls at about frame 25, and the next would be due near
  // frame 50, after this loop of 30 has ended.
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(probe->warps.size(), 2u) << "each run got stuck on the first racer";

  probe->neverReady = false;
  // Half a second outlasts the 0.4 s limit, so the next call can start a run even if the stuck one
  // were still open.
  RunSeconds(0.5);
  ranking->UpdateRanks();
  for (int frame = 0; frame < 10 && !ranking->lastUpdateFinished; ++frame) Step();
  EXPECT_TRUE(ranking->lastUpdateFinished);
  EXPECT_EQ(Ranks(2), (std::vector<int>{2, 1}));
}

TEST_F(RankingTest, TheRealMeshMeasuresAroundTheBendOfAUShapedCourse) {
  // Two corridors, one above the other, joined at the right end; the finish is at the left end of the upper one.
  GameObject* course = GameObject::Create("Course");
  // The pieces leave a lower corridor from y 0 to 4.5 and an upper one from 5.5 to 10. The divider
  // runs from x -4 to 22 and the floor to 29, so the only way between them is at the right end.
  auto box = [&](const std::string& name, const Vector3& centre, const Vector3& size) {
    GameObject* piece = GameObject::Create(name, course->GetTransform());
    piece->GetTransform()->SetPosition(centre);
    piece->AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  box("Floor", Vector3(12, -0.5f, 0), Vector3(34, 1, 6));
  box("Ceiling", Vector3(12, 10.5f, 0), Vector3(34, 1, 6));
  box("Back", Vector3(-4.5f, 5, 0), Vector3(1, 12, 6));
  box("Divider", Vector3(9, 5, 0), Vector3(26, 1, 6));
  GameObject* probeObject = GameObject::Create("Probe", course->GetTransform());
  auto* agent = probeObject->AddComponent<engine::NavMeshAgent>();
  auto* ranking = course->AddComponent<NavMeshManager>();
  // No path probe is set here, so the manager measures with this agent on the mesh.
  ranking->agent = agent;

  std::vector<Controller*> racers = {Racer(0), Racer(1), Racer(2)};
  const std::vector<Vector3> places = {Vector3(0, 2, 0), Vector3(24, 2, 0), Vector3(10, 8, 0)};
  for (size_t i = 0; i < racers.size(); ++i) {
    racers[i]->isPlayerActive = true;
    racers[i]->isGamePlaying = true;
    racers[i]->MoveTo(places[i]);
  }
  // The boxes must be in place before this call, which builds the mesh from them. The warp that
  // follows would have nothing to stand on if it came earlier.
  ranking->InitNavNesh(racers, Vector3(-2, 8, 0));
  ASSERT_TRUE(agent->Warp(Vector3(-2, 8, 0))) << "the course mesh was built from the level's boxes";

  RunOnce(ranking);
  EXPECT_EQ(Ranks(3), (std::vector<int>{3, 2, 1}))
      << "the racer nearest the finish in a straight line is the farthest along the course";
  const float aroundTheBend = ranking->ranks.back().distance;
  // From x 0 the path runs 22 to the divider's end and then 24 back to x -2, about 46 even before
  // the climb. The racer already in the upper corridor has only 12 to go.
  EXPECT_GT(aroundTheBend, 2 * 22.0f) << "its path goes to the end of the divider and back (8.5 straight)";
  EXPECT_LT(ranking->ranks.front().distance, 14.0f);
}

TEST_F(RankingTest, TheLevelRefreshesTheRankingEveryFifthOfASecondOnlyWhileANormalRaceRuns) {
  // Two of the five racers take part, so the level must pick them out for itself instead of taking
  // the whole scene.
  for (int i = 0; i < 5; ++i) Racer(i)->isPlayerActive = i < 2;
  Racer(0)->isGamePlaying = true;
  Racer(1)->isGamePlaying = true;
  GameObject* root = GameObject::Create("Course");
  GameObject* props = GameObject::Create("Props", root->GetTransform());
  GameObject* finish = GameObject::Create("Finish", root->GetTransform());
  finish->GetTransform()->SetPosition(Vector3(100, 1, 0));
  auto* ranking = root->AddComponent<NavMeshManager>();
  probe = std::make_shared<FakeProbe>();
  ranking->SetPathProbe(probe);
  // The course is switched off while the level is added and wired up, so that its start-up work on
  // activation finds the ranking, props and finish already set.
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  level->navMesh = ranking;
  level->props = props;
  level->finishPosition = finish->GetTransform();
  root->SetActive(true);
  EXPECT_FALSE(props->ActiveSelf()) << "props stay hidden without the developer panel";
  Step();
  ASSERT_EQ(level->players.size(), 2u) << "the racers taking part, on the first frame";
  ASSERT_EQ(ranking->ranks.size(), 2u);
  EXPECT_EQ(ranking->finishPosition, Vector3(100, 1, 0));

  Step(3);
  EXPECT_TRUE(probe->warps.empty()) << "before the start nothing is measured";
  manager->isBonusMode = true;
  GameManager::GameStartedEvent.Raise(level);
  // Fifteen frames are longer than the 12-frame refresh interval, so the silence comes from the
  // bonus mode and not from a refresh that is not yet due.
  Step(15);
  EXPECT_TRUE(probe->warps.empty()) << "a bonus level has no ranking";
  manager->isBonusMode = false;
  Step(12);
  EXPECT_FALSE(probe->warps.empty());
  // A run measures each racer once and starts every 0.2 s (12 frames), not on every frame.
  probe->warps.clear();
  Step(60);
  // Sixty frames hold about five runs of two racers each, so 10 warps. The margin of two allows
  // for where in the interval the count begins; a run on each frame would go far past it.
  EXPECT_GE(probe->warps.size(), 8u);
  EXPECT_LE(probe->warps.size(), 12u);
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_FALSE(level->isGamePlaying);
  // A run opened before the finish may still be measuring. With two racers and one frame a path,
  // three frames let it end before the count is taken.
  Step(3);
  const size_t measured = probe->warps.size();
  Step(5);
  EXPECT_EQ(probe->warps.size(), measured) << "after the finish no new run starts";
}

/// Five display rows with their texts and marks.
class RankingDisplayTest : public RankingTest {
 protected:
  // Builds the display by hand, without the scene's layout. The base constructor has already
  // chosen fixedLap, so the battle royale set at the end wins. Three of five racers take part,
  // leaving two rows spare.
  RankingDisplayTest() {
    auto* display = GameObject::Create("Ranking")->AddComponent<RankingManager>();
    for (int i = 0; i < 5; ++i) {
      GameObject* rowObject = GameObject::Create<engine::RectTransform>("Row" + std::to_string(i));
      auto* row = rowObject->AddComponent<RankItem>();
      row->playerName = rowObject->AddComponent<engine::Text>();
      row->lastPlayerImage = GameObject::Create("Last", rowObject->GetTransform());
      row->eliminatedRed = GameObject::Create("Red", rowObject->GetTransform());
      row->outlineGo = GameObject::Create("Outline", rowObject->GetTransform());
      row->ResetItem();
      // The display's list and the test's own vector are filled in the same order, so rows[i] is
      // the row for rank i + 1.
      display->rankItems.emplace_back(row);
      rows.push_back(row);
    }
    this->display = display;
    for (int i = 0; i < 5; ++i) {
      Racer(i)->isPlayerActive = i < 3;
      Racer(i)->isGamePlaying = i < 3;
      Racer(i)->playerName = "R" + std::to_string(i);
    }
    manager->activePlayerCount = 3;
    manager->gameMode = GameMode::battleRoyale;
  }
  std::string Text(int row) const { return rows[static_cast<size_t>(row)]->playerName->GetText(); }
  // Reads the mark's own switch, so it answers the same whether or not the row around it is
  // showing.
  bool Shown(const engine::ObjectRef<GameObject>& object) const { return object->ActiveSelf(); }

  RankingManager* display = nullptr;
  std::vector<RankItem*> rows;
};

TEST_F(RankingDisplayTest, RowsFollowTheRanksWithMarksAndFreezeWhenEliminated) {
  display->ResetRanking();
  EXPECT_EQ(std::vector<bool>({rows[0]->GetGameObject()->ActiveSelf(), rows[2]->GetGameObject()->ActiveSelf(),
                               rows[3]->GetGameObject()->ActiveSelf()}),
            std::vector<bool>({true, true, false}));

  // Rank r belongs on row r - 1: racer 2 goes to row 0, racer 0 to row 1 and racer 1 to row 2.
  // With three still racing, rank 3 is the last live place and gets the mark.
  Racer(0)->playerRank = 2;
  Racer(1)->playerRank = 3;
  Racer(2)->playerRank = 1;
  display->SetRanking();
  EXPECT_EQ(Text(0), "1. R2");
  EXPECT_EQ(Text(1), "2. R0");
  EXPECT_EQ(Text(2), "3. R1");
  EXPECT_TRUE(Shown(rows[1]->outlineGo)) << "the player's row";
  EXPECT_FALSE(Shown(rows[0]->outlineGo));
  EXPECT_TRUE(Shown(rows[2]->lastPlayerImage)) << "last live position in a battle royale";

  // The same racer on the same row changes nothing, not even the last-player mark.
  Racer(1)->isGamePlaying = false;  // two live now: rank 2 is last
  display->SetRanking();
  EXPECT_TRUE(Shown(rows[2]->lastPlayerImage));
  EXPECT_FALSE(Shown(rows[1]->lastPlayerImage));

  // The computer racer on rank 3 is eliminated: its row turns red and freezes on its final rank.
  display->EliminatePlayer();
  // Rank 3 is row 2. The red mark takes the place of the last-player mark, and from here the row
  // no longer follows playerRank.
  display->PlayerFinished(*Racer(1), 3);
  EXPECT_TRUE(rows[2]->isEliminated);
  EXPECT_TRUE(Shown(rows[2]->eliminatedRed));
  EXPECT_FALSE(Shown(rows[2]->lastPlayerImage));
  Racer(2)->playerRank = 3;  // a later ranking cannot take the row
  display->SetRanking();
  EXPECT_EQ(Text(2), "3. R1");

  // A rank without a row is logged and skipped rather than read past the rows.
  Racer(0)->playerRank = 7;
  display->SetRanking();
  display->PlayerFinished(*Racer(0), 9);
  // Ranks 7 and 9 lie beyond the five rows, so racer 0's new rank has nowhere to go and the row it
  // held before keeps its text.
  EXPECT_EQ(Text(1), "2. R0");

  display->ResetRanking();
  EXPECT_FALSE(rows[2]->isEliminated);
  // A reset also lifts the freeze. The id of -1 matches no racer, so the next ranking counts as a
  // change and fills the row even if the same racer returns to it.
  EXPECT_EQ(rows[2]->lastPlayerID, -1);
}

TEST_F(RankingDisplayTest, TheRacerCountIsCappedByTheRows) {
  // Only the display's references are dropped; the row objects themselves remain. Five racers are
  // then one too many twice over, and the start must cut the count to three, leaving out racers 3
  // and 4.
  display->rankItems.resize(3);
  manager->activePlayerCount = 5;
  manager->StartGame();
  EXPECT_EQ(manager->activePlayerCount, 3);
  EXPECT_EQ(manager->GetActivePlayerOnGame(), 3);
  EXPECT_FALSE(Racer(3)->isPlayerActive);
  EXPECT_TRUE(Logs().Contains("ranking has 3 rows"));
}

TEST_F(RankingDisplayTest, AOneRacerRaceShowsNoRows) {
  manager->activePlayerCount = 1;
  display->ResetRanking();
  for (RankItem* row : rows) EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
}

/// Whole races of the race scene on the loop course, read off the scene's own ranking display. The racers are named
/// You, Ann, Bo and Cy (scene order) and run at fixed speeds.
class RankingDisplayRaceTest : public RaceFlowFixture {
 protected:
  RankingDisplayRaceTest() {
    try {
      manager->levels = {engine::Resources::LoadChecked<engine::Template>("Levels/Test/LoopCourse")};
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    // This may be null, and the row helpers use it unchecked, so the tests assert on it before
    // they read a row.
    display = RankingManager::Instance();
    const std::vector<std::string> names = {"You", "Ann", "Bo", "Cy"};
    for (size_t i = 0; i < names.size(); ++i) Racer(static_cast<int>(i))->SetPlayer(names[i]);
    finished = GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode, int rank) { results.push_back(rank); });
  }
  // The classic-mode switch must be set before LoadingFinished, as the race's mode follows from
  // it, and the speeds before the search starts the race. A failed assertion here leaves only this
  // function, and the calling test carries on.
  void StartRace(bool fixedLaps, const std::vector<float>& speeds) {
    FirebaseController::ClassicModeOn = fixedLaps;
    manager->LoadingFinished();
    for (size_t i = 0; i < speeds.size(); ++i) Racer(static_cast<int>(i))->moveSpeed = speeds[i];
    manager->StartSearching();
    ASSERT_TRUE(manager->currentLevel);
    ASSERT_EQ(manager->activePlayerCount, 4);
  }
  RankItem* Row(int index) const { return display->rankItems.at(static_cast<size_t>(index)).Get(); }
  std::string Text(int index) const { return Row(index)->playerName->GetText(); }
  std::vector<std::string> Texts() const { return {Text(0), Text(1), Text(2), Text(3)}; }
  // Asks about the whole parent chain, so a mark that is on inside a hidden row counts as not
  // shown.
  static bool Shown(const engine::ObjectRef<GameObject>& object) { return object->ActiveInHierarchy(); }
  // Takes a pointer to the member, so one loop can read the outline, the red mark or the
  // last-player mark across the four racers' rows.
  std::vector<bool> ShownOnRows(engine::ObjectRef<GameObject> RankItem::*mark) const {
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(Shown(Row(i)->*mark));
    return shown;
  }

  RankingManager* display = nullptr;
  std::vector<int> results;
  // Declared after results so that it is destroyed first: the subscription ends before the vector
  // its callback writes to is gone.
  engine::ScopedSubscription finished;
};

TEST_F(RankingDisplayRaceTest, TheRowsTakeTheLiveOrderAndTheOutlineFollowsThePlayer) {
  ASSERT_NE(display, nullptr) << "the race scene carries the ranking display";
  ASSERT_EQ(display->rankItems.size(), 16u) << "room for the maps scene's sixteen racers";
  StartRace(true, {7.0f, 8.0f, 9.0f, 10.0f});
  ASSERT_EQ(manager->gameMode, GameMode::fixedLap);
  std::vector<bool> rowsShown;
  for (int i = 0; i < 5; ++i) rowsShown.push_back(Row(i)->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(rowsShown, (std::vector<bool>{true, true, true, true, false})) << "one row per racer";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1. You", "2. Ann", "3. Bo", "4. Cy"})) << "the starting order";
  EXPECT_EQ(ShownOnRows(&RankItem::outlineGo), (std::vector<bool>{true, false, false, false}));

  // The fastest pull ahead and the rows turn round; the player's outline goes with it to the last row.
  const std::vector<std::string> live = {"1. Cy", "2. Bo", "3. Ann", "4. You"};
  // Waits for the whole order at once, for up to 20 seconds of race time, since the racers
  // overtake one another at different moments. On a failure the message prints the rows as they
  // stood.
  EXPECT_TRUE(Engine().RunUntil([&] { return Texts() == live; }, 60 * 20))
      << Text(0) << " / " << Text(1) << " / " << Text(2) << " / " << Text(3);
  EXPECT_EQ(ShownOnRows(&RankItem::outlineGo), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(ShownOnRows(&RankItem::lastPlayerImage), (std::vector<bool>{false, false, false, false}))
      << "no last-player mark in a fixed-lap race";
  ASSERT_TRUE(Engine().RunUntil([&] { return !results.empty(); }, 60 * 90)) << "the player's result";
  // The player has the lowest speed, 7 against 8, 9 and 10, so it comes home fourth and its result
  // matches the row it already held.
  EXPECT_EQ(results, (std::vector<int>{4}));
  EXPECT_EQ(Texts(), live) << "finished racers keep their rows";
  EXPECT_EQ(ShownOnRows(&RankItem::eliminatedRed), (std::vector<bool>{false, false, false, false}));
}

TEST_F(RankingDisplayRaceTest, ABattleRoyaleTurnsTheRowsOfTheEliminatedRedOnTheirFinalRanks) {
  ASSERT_NE(display, nullptr);
  StartRace(false, {10.0f, 9.0f, 8.0f, 7.0f});
  ASSERT_EQ(manager->gameMode, GameMode::battleRoyale);
  // The rows took their racers at the level's creation, before anyone raced, so no row was the last live one then,
  // and a row that keeps its racer is not refreshed: the mark stays off all race.
  EXPECT_EQ(ShownOnRows(&RankItem::lastPlayerImage), (std::vector<bool>{false, false, false, false}));

  ASSERT_TRUE(Engine().RunUntil([&] { return !results.empty(); }, 60 * 60)) << "the player's result within a minute";
  EXPECT_EQ(results, (std::vector<int>{1}));
  // Laps 1 and 2 each put out the last computer racer: its row turned red and kept its final rank and name. The
  // player's winning crossing of lap 3 ends the race without touching the ranking, so the runner-up's row stays.
  EXPECT_EQ(ShownOnRows(&RankItem::eliminatedRed), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1. You", "2. Ann", "3. Bo", "4. Cy"}));
  // Cy, the slowest, goes out first on rank 4 and Bo next on rank 3, so the rows at index 3 and 2
  // are the ones that stop taking updates.
  EXPECT_TRUE(Row(2)->discardUpdate);
  EXPECT_TRUE(Row(3)->discardUpdate);
  EXPECT_EQ(ShownOnRows(&RankItem::outlineGo), (std::vector<bool>{true, false, false, false}));
}

// Racers at one speed run level all race: the ties are broken at the line, and the rows must agree with that.
TEST_F(RankingDisplayRaceTest, AfterTheFinishTheRowsReadInTheOrderOfTheResult) {
  ASSERT_NE(display, nullptr);
  for (const bool fixedLaps : {false, true}) {
    // The subscription lasts through both races, so the first result must be cleared or the second
    // wait would end at once.
    results.clear();
    StartRace(fixedLaps, {8.0f, 8.0f, 8.0f, 8.0f});
    ASSERT_TRUE(Engine().RunUntil([&] { return !results.empty(); }, 60 * 90)) << fixedLaps;
    const int rank = results.front();
    EXPECT_EQ(Text(rank - 1), std::to_string(rank) + ". You") << fixedLaps << ": " << Text(0) << " / " << Text(1);
    EXPECT_TRUE(Shown(Row(rank - 1)->outlineGo)) << fixedLaps;
    for (const auto& entry : manager->finishedPlayers) {
      // The place is asked for and not taken from the position in the list, because in a battle
      // royale the list runs from the first knocked out to the winner.
      const int place = manager->GetFinishingPlace(*entry);
      EXPECT_EQ(Text(place - 1), std::to_string(place) + ". " + entry->playerName) << fixedLaps;
    }
    if (!fixedLaps) {
      EXPECT_EQ(rank, 1) << "the player, first in the scene, wins the battle royale's ties at the line";
      EXPECT_EQ(ShownOnRows(&RankItem::lastPlayerImage), (std::vector<bool>{false, false, false, false}))
          << "the winner's row carries no danger mark";
    }
  }
}

TEST_F(RankingDisplayRaceTest, TheRowsStackDownTheTopLeftCornerAtAnyScreenSize) {
  ASSERT_NE(display, nullptr);
  const std::vector<std::pair<int, int>> screens = {{540, 960}, {1080, 1920}, {1080, 2400}, {1536, 2048}, {1280, 720}};
  for (const auto& [width, height] : screens) {
    engine::Screen::SetSize(width, height);
    Step();
    // The tighter side decides. A 1280 x 720 screen gives min(2.37, 0.75) = 0.75, so a left margin
    // of 12 and rows 30 high; 1080 x 2400 gives min(2, 2.5) = 2, so 32 and 80.
    const float scale = std::min(width / 540.0f, height / 960.0f);  // the whole 540 x 960 layout fits
    // Heights are measured upward from the bottom edge, so the walk starts at the top of the
    // screen and each row's upper edge must lie under the lower edge of the one before.
    float previousBottom = static_cast<float>(height);
    for (int i = 0; i < 5; ++i) {
      const engine::Rect rect = dynamic_cast<engine::RectTransform*>(Row(i)->GetTransform())->WorldRect();
      const std::string where = std::to_string(width) + "x" + std::to_string(height) + " row " + std::to_string(i);
      EXPECT_NEAR(rect.XMin(), 16 * scale, 0.5f) << where;
      EXPECT_NEAR(rect.height, 40 * scale, 0.5f) << where;
      EXPECT_LT(rect.YMax(), previousBottom) << where << ": below the one above, without overlap";
      EXPECT_LT(rect.XMax(), width / 2.0f) << where << ": clear of the racer in the middle";
      previousBottom = rect.YMin();
    }
    EXPECT_GT(previousBottom, height * 0.6f) << "the rows stay in the top part of the screen";
  }
}

}  // namespace
}  // namespace race_tests
