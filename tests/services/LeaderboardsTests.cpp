/*
 * Checks a single leaderboard first, then the module that builds and drives several of them, over
 * a connected login and a held backend. A posted score is packed into an integer, sent as a
 * statistic and followed by a request for the player's own row, whose value is unpacked again.
 * Tests answer a call by its index and step frames to have the answer delivered. Board tests feed
 * the score from a fixture field, while module tests load the boards and their score source from
 * asset files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "core/CoreTypes.h"
#include "core/app/CoreModuleTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/core/GameObject.h"
#include "services/ServiceTypes.h"
#include "services/leaderboards/PlayfabLeaderboard.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"
#include "ui/UiTypes.h"

namespace services_tests {
namespace {

using Corvane::Core::BigNumber;
using Corvane::Core::LeaderboardPlayerEntry;
using Corvane::Core::PromiseState;
using Corvane::Playfab::LeaderboardsConfig;
using Corvane::Playfab::PlayfabLeaderboard;
using Corvane::Playfab::PlayfabLeaderboardConfig;
using Corvane::Playfab::PlayfabLeaderboardManager;
using Corvane::Playfab::ScoresHandler;
using engine::Json;

/// A score source whose scores and permission the test sets; every board reads the same score.
class TestScores : public ScoresHandler {
 public:
  // The function reads `score` when it is called, not when it is made, so a test can change the
  // score after the boards are built. It holds a plain pointer to this object, which has to
  // outlive it.
  std::function<BigNumber()> GetScoreForLeaderboard(const std::string&) override {
    return [this] { return score; };
  }
  bool CanPostScore(const std::string& id) override { return id != blocked; }

  BigNumber score;
  // Holds one board id at a time; while empty it blocks neither "wins" nor "coins".
  std::string blocked;
};

/// A backend leaderboard row as the service answers it.
Json Row(const std::string& name, int position, int value) {
  // `position` counts from 0, while boards show it from 1. `value` is the packed form of a score,
  // not the score itself: 1150 stands for 1500.
  return {{"PlayFabId", "P-" + name}, {"DisplayName", name}, {"Position", position}, {"StatValue", value}};
}

/// The boards over a connected login and a client whose calls the test answers (call 0 is the login).
class LeaderboardsTest : public LoginFixture {
 protected:
  LeaderboardsTest() {
    // Only the id and title are set; the posting period and row limit keep their defaults until a
    // test changes them.
    boardConfig = std::make_shared<PlayfabLeaderboardConfig>();
    boardConfig->id = "wins";
    boardConfig->titleKey = "#wins";
  }

  std::unique_ptr<PlayfabLeaderboard> Board() {
    // The score function reads the fixture's `score` at each call, so assigning that field is
    // enough to change what the next post sends.
    return std::make_unique<PlayfabLeaderboard>(
        boardConfig, nullptr, [this] { return score; }, *client);
  }

  /// The operations the backend was sent after the login.
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < backend->Count(); ++i) names.push_back(backend->Operation(i));
    return names;
  }
  // Leaves out the row requests that follow answered posts, since those share the same call list.
  int Posts() const {
    int posts = 0;
    for (const std::string& name : Operations()) posts += name == "UpdatePlayerStatistics" ? 1 : 0;
    return posts;
  }

  std::shared_ptr<PlayfabLeaderboardConfig> boardConfig;
  BigNumber score;
};

TEST_F(LeaderboardsTest, ScoresTravelAsThreeSignificantDigitsAndComeBackAsTheBackendRanksThem) {
  StartConnected();
  auto board = Board();
  // `sent` is the packed score: the thousands hold how many digits were dropped, the rest the
  // three leading digits. For 987654321 six digits go, giving 6 * 1000 + 987 = 6987, which unpacks
  // to 987000000; the digits are cut, not rounded. Up to 999 nothing is dropped and the value is
  // sent as it is. Packed values keep the order of the scores: 999 packs to 999 and 1000 to 1100.
  struct Case {
    const char* score;
    int sent;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"7", 7, "7"},
                                         {"999", 999, "999"},
                                         {"1000", 1100, "1000"},
                                         {"1234", 1123, "1230"},
                                         {"1500", 1150, "1500"},
                                         {"987654321", 6987, "987000000"}}) {
    SCOPED_TRACE(c.score);
    score = BigNumber(c.score);
    auto posted = board->PostScore();
    // The post is sent inside `PostScore`, so it is the newest call. The index is taken afresh
    // because each case adds two calls to the same backend.
    const std::size_t post = backend->Count() - 1;
    ASSERT_EQ(backend->Operation(post), "UpdatePlayerStatistics");
    EXPECT_EQ(backend->Body(post)["Statistics"],
              Json::parse(R"([{"StatisticName":"wins","Value":)" + std::to_string(c.sent) + "}]"));
    backend->Succeed(post, Json::object());
    Frames(1);
    // The post goes on to the player's own row, which the backend ranks first (0) and shows as 1.
    ASSERT_EQ(backend->Operation(post + 1), "GetLeaderboardAroundPlayer");
    EXPECT_EQ(backend->Body(post + 1)["MaxResultsCount"], 1);
    backend->Succeed(post + 1, {{"Leaderboard", {Row("ann", 0, c.sent)}}});
    Frames(1);
    ASSERT_EQ(posted->CurrentState(), PromiseState::Resolved);
    ASSERT_NE(board->GetPlayerEntry(), nullptr);
    EXPECT_EQ(board->GetPlayerEntry()->Score(), BigNumber(c.shown));
    EXPECT_EQ(board->GetPlayerEntry()->Position(), 1);
    // Repeats the round trip without the backend, so a failure here points at the packing and not
    // at the requests.
    EXPECT_EQ(PlayfabLeaderboard::DecompressScore(PlayfabLeaderboard::CompressScore(BigNumber(c.score))),
              BigNumber(c.shown));
  }
}

TEST_F(LeaderboardsTest, ThrottledPostsWaitTheConfiguredGameTimeAndSkipAnUnchangedScore) {
  boardConfig->scorePostFrequency = 2;
  StartConnected();
  auto board = Board();
  // Nothing else drives a board in these tests, so the loop plays the part of the module: change
  // the score, try to post, step one frame.
  auto postEveryFrameFor = [&](int frames, bool changing) {
    for (int i = 0; i < frames; ++i) {
      if (changing) score = score + 1;
      board->TryPostScore();
      Frames(1);
    }
  };

  // A score of 0 equals the score nothing posted yet.
  postEveryFrameFor(200, false);
  EXPECT_EQ(Posts(), 0);

  // Goes out at once, because the 200 frames before it, about 3.3 s, already exceed the 2 s
  // period. This post is left unanswered, so the checks below show that a score counts as posted
  // once it is sent.
  score = BigNumber(40);
  board->TryPostScore();
  EXPECT_EQ(Posts(), 1);
  // The same score is not posted again, however long it waits.
  postEveryFrameFor(300, false);
  EXPECT_EQ(Posts(), 1);
  // A score that changes every frame posts once per 2 s: 4 s of frames, two posts.
  postEveryFrameFor(240, true);
  // The first of the two goes out in frame 0 of the run, as the period had already passed, and the
  // second in frame 120. A third would be due in frame 240, one past the last.
  EXPECT_EQ(Posts(), 3);
}

TEST_F(LeaderboardsTest, NoThrottledPostBeforeTheFirstPeriodSinceStart) {
  StartConnected();
  auto board = Board();
  score = BigNumber(12);
  board->TryPostScore();
  EXPECT_EQ(Posts(), 0) << "the shipped period of 60 s starts at game time 0";
  // 3600 frames at 60 a second make the whole 60 s, and the frames spent on connecting come on
  // top.
  Frames(60 * 60);
  board->TryPostScore();
  EXPECT_EQ(Posts(), 1);
}

TEST_F(LeaderboardsTest, FetchesAskForAtMostAHundredRowsAndRankFromOne) {
  StartConnected();
  // `asked` is the smaller of the configured count and 100.
  struct Case {
    int configured;
    bool friendsOnly;
    const char* operation;
    int asked;
  };
  for (const Case& c : std::vector<Case>{{250, false, "GetLeaderboard", 100},
                                         {20, false, "GetLeaderboard", 20},
                                         {250, true, "GetFriendLeaderboard", 100}}) {
    SCOPED_TRACE(std::to_string(c.configured) + (c.friendsOnly ? " friends" : " global"));
    boardConfig->maxResultsCount = c.configured;
    auto board = Board();
    // Tells a callback that did not run apart from one that got an empty list.
    std::optional<std::vector<LeaderboardPlayerEntry*>> rows;
    board->FetchEntries(c.friendsOnly)->Done([&](const std::vector<LeaderboardPlayerEntry*>& got) { rows = got; });
    const std::size_t call = backend->Count() - 1;
    ASSERT_EQ(backend->Operation(call), c.operation);
    EXPECT_EQ(backend->Body(call)["MaxResultsCount"], c.asked);
    EXPECT_EQ(backend->Body(call)["StatisticName"], "wins");
    // A missing field reads as false, so a global request may leave it out.
    EXPECT_EQ(backend->Body(call).value("IncludeFacebookFriends", false), c.friendsOnly);
    backend->Succeed(call, {{"Leaderboard", {Row("bea", 0, 1150), Row("cal", 1, 999)}}});
    Frames(1);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->DisplayName(), "bea");
    EXPECT_EQ((*rows)[0]->Position(), 1);
    // 1150 means one dropped digit after 150, so 1500.
    EXPECT_EQ((*rows)[0]->Score(), BigNumber(1500));
    EXPECT_EQ((*rows)[1]->Position(), 2);
    // Compares pointers: the board hands out the same row objects it gave to the promise.
    EXPECT_EQ(board->GetPlayers(), *rows);
  }
}

TEST_F(LeaderboardsTest, ThePlayerRowMarksTheRowsStaleAndTellsOnce) {
  StartConnected();
  auto board = Board();
  int updates = 0;
  // Fetching the list does not raise this event; the single update counted below comes from the
  // player's own row.
  board->OnPlayerEntryUpdated().Subscribe([&] { ++updates; });
  EXPECT_FALSE(board->EntriesInSync());

  board->FetchEntries(false);
  backend->Succeed(backend->Count() - 1, {{"Leaderboard", {Row("bea", 0, 5)}}});
  Frames(1);
  EXPECT_TRUE(board->EntriesInSync());

  board->FetchPlayerEntry();
  backend->Succeed(backend->Count() - 1, {{"Leaderboard", {Row("ann", 4, 3)}}});
  Frames(1);
  // A newer player row may disagree with the list fetched earlier, so the list no longer counts as
  // in sync.
  EXPECT_FALSE(board->EntriesInSync());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(board->GetPlayerEntry()->Position(), 5);
}

TEST_F(LeaderboardsTest, ReplacedRowsGoBackToThePool) {
  StartConnected();
  auto board = Board();
  std::vector<LeaderboardPlayerEntry*> first;
  board->FetchEntries(false)->Done([&](const std::vector<LeaderboardPlayerEntry*>& rows) { first = rows; });
  backend->Succeed(backend->Count() - 1, {{"Leaderboard", {Row("a", 0, 3), Row("b", 1, 2), Row("c", 2, 1)}}});
  Frames(1);
  ASSERT_EQ(first.size(), 3u);
  std::vector<LeaderboardPlayerEntry*> second;
  board->FetchEntries(false)->Done([&](const std::vector<LeaderboardPlayerEntry*>& rows) { second = rows; });
  backend->Succeed(backend->Count() - 1, {{"Leaderboard", {Row("d", 0, 3), Row("e", 1, 2), Row("f", 2, 1)}}});
  Frames(1);
  ASSERT_EQ(second.size(), 3u);
  // Fetching the same number of rows again reuses the rows of the first fetch instead of making new ones.
  for (LeaderboardPlayerEntry* row : second) EXPECT_NE(std::find(first.begin(), first.end(), row), first.end());
  // The reused object now holds the new row, so a pointer kept from an earlier fetch shows a
  // different player after the next one.
  EXPECT_EQ(second[0]->DisplayName(), "d");
}

TEST_F(LeaderboardsTest, FailuresRejectAndAreLogged) {
  StartConnected();
  auto board = Board();
  std::vector<std::string> errors;
  auto keep = [&](const Corvane::Core::Error& error) { errors.push_back(Corvane::Core::ErrorMessage(error)); };

  board->FetchEntries(true)->Catch(keep);
  // Each call is answered before the next is made, which keeps the newest index pointing at it.
  // The single frame further down delivers all three answers.
  backend->Fail(backend->Count() - 1, 400, 1000, "InvalidParams");
  board->FetchPlayerEntry()->Catch(keep);
  // A successful answer with no rows still rejects, since there is no player entry to return.
  backend->Succeed(backend->Count() - 1, {{"Leaderboard", Json::array()}});
  score = BigNumber(5);
  board->PostScore()->Catch(keep);
  backend->Fail(backend->Count() - 1, 400, 1000, "InvalidParams");
  Frames(1);

  // Fetching rejects with the backend's message, posting with its error name, although both log
  // the message.
  EXPECT_EQ(errors,
            (std::vector<std::string>{"refused", "The player has no entry on this leaderboard", "InvalidParams"}));
  const std::string logged = AllLogText(Logs());
  EXPECT_NE(logged.find("PLAYFAB: Cannot get leaderboard: refused"), std::string::npos);
  EXPECT_NE(logged.find("PLAYFAB: Score post failed: refused"), std::string::npos);
}

TEST_F(LeaderboardsTest, PostingWithoutAScoreSourceRejectsInsteadOfSendingZero) {
  StartConnected();
  PlayfabLeaderboard board(boardConfig, nullptr, nullptr, *client);
  // The rejection is there on return, without a frame. A zero sent instead would look like a real
  // score to the backend.
  EXPECT_EQ(board.PostScore()->CurrentState(), PromiseState::Rejected);
  board.TryPostScore();
  EXPECT_EQ(Posts(), 0);
}

/// The module with two boards authored as assets in a folder of the test's own, and the test's score source.
class LeaderboardManagerTest : public LeaderboardsTest {
 protected:
  LeaderboardManagerTest() {
    // Order matters here: the types are registered and made current, the files written and the
    // root set before a link is resolved, because loading looks up each `$type` name and reads
    // paths relative to the root.
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::ServiceTypes::Register(registry);
    registry.Register<TestScores>("TestScores").Base<ScoresHandler>();
    engine::TypeRegistry::SetCurrent(&registry);
    const std::filesystem::path assets = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(assets / "Boards");
    for (const char* id : {"wins", "coins"}) {
      // The temporary stream closes at the end of the statement, so each file is complete before
      // it is loaded. The files set a posting period of 1 s instead of the default.
      std::ofstream(assets / "Boards" / (std::string(id) + ".json"))
          << R"({"$type":"PlayfabLeaderboardConfig","id":")" << id << R"(","titleKey":"#)" << id
          << R"(","scorePostFrequency":1})";
    }
    std::ofstream(assets / "Boards/Scores.json") << R"({"$type":"TestScores"})";
    engine::Resources::SetRoot(assets);

    boards = std::make_shared<LeaderboardsConfig>();
    boards->leaderboards = {Corvane::Playfab::PlayfabLeaderboardConfigLink("Boards/wins.json"),
                            Corvane::Playfab::PlayfabLeaderboardConfigLink("Boards/coins.json")};
    boards->scoresHandler = Corvane::Playfab::ScoresHandlerLink("Boards/Scores.json");
    // This is the object the module reads its scores from, so tests change it in place. It is null
    // if the asset did not load as a `TestScores`, which the first module test checks.
    scores = std::dynamic_pointer_cast<TestScores>(boards->scoresHandler.Value());
  }
  // The module's object goes with the engine, before the login module it follows.
  ~LeaderboardManagerTest() override {
    // The engine holds a pointer to `registry`, a member of this fixture, so it has to be cleared
    // before the members are destroyed.
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  void StartModule() {
    // The game object owns the component, so `manager` is a plain pointer that is not deleted
    // here. Call this after `StartConnected`, since `auth` is dereferenced.
    manager = engine::GameObject::Create("Leaderboards")->AddComponent<PlayfabLeaderboardManager>();
    manager->Use(*client, *auth, boards);
    manager->Init();
  }

  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (Corvane::Core::ILeaderboard* board : manager->GetLeaderboards()) ids.push_back(board->GetId());
    return ids;
  }

  engine::TypeRegistry registry;
  std::shared_ptr<LeaderboardsConfig> boards;
  std::shared_ptr<TestScores> scores;
  PlayfabLeaderboardManager* manager = nullptr;
};

TEST_F(LeaderboardManagerTest, BoardsExistWhileAProfileIsHeld) {
  ASSERT_NE(scores, nullptr);
  StartConnected();
  StartModule();
  EXPECT_EQ(Ids(), (std::vector<std::string>{"wins", "coins"}));
  EXPECT_EQ(manager->GetLeaderboards()[1]->GetTitle(), "#coins");
  // The boards are gone as soon as `Logout` returns, with no frame in between.
  auth->Logout();
  EXPECT_TRUE(Ids().empty());
}

TEST_F(LeaderboardManagerTest, EveryFramePostsTheBoardsTheSourceAllowsWhileConnected) {
  StartConnected();
  StartModule();
  scores->score = BigNumber(2000);
  scores->blocked = "coins";
  // One frame more than the 1 s period. The test does not call the module itself, so the post
  // comes from the engine's own frame step.
  Frames(61);
  ASSERT_EQ(Posts(), 1);
  EXPECT_EQ(backend->Body(1)["Statistics"][0]["StatisticName"], "wins");
  // 2000 drops one digit and keeps 200, so 1 * 1000 + 200.
  EXPECT_EQ(backend->Body(1)["Statistics"][0]["Value"], 1200);

  // Without a connection nothing is posted.
  scores->blocked.clear();
  // "coins" is now allowed, has a score it never posted and gets two full periods, so only the
  // lost connection holds it back.
  auth->NotifyAboutDisconnect();
  Frames(120);
  EXPECT_EQ(Posts(), 1);
}

TEST_F(LeaderboardManagerTest, ForcedPostsSendEveryBoardThenFetchThePlayerRows) {
  StartConnected();
  StartModule();
  scores->score = BigNumber(30);
  auto forced = manager->ForcePostAllScores();
  // Checked before a frame has run, so both posts come from the forced call and not from the
  // per-frame one.
  ASSERT_EQ(Operations(), (std::vector<std::string>{"UpdatePlayerStatistics", "UpdatePlayerStatistics"}));
  // Calls 1 and 2 are the posts, 3 and 4 the row requests they lead to, and 5 and 6 those of the
  // forced post.
  backend->Succeed(1, Json::object());
  backend->Succeed(2, Json::object());
  Frames(1);
  // Each post fetches its player row; once both are answered the forced post fetches them again.
  backend->Succeed(3, {{"Leaderboard", {Row("ann", 0, 30)}}});
  backend->Succeed(4, {{"Leaderboard", {Row("ann", 0, 30)}}});
  Frames(1);
  // Resolved while calls 5 and 6 are still unanswered, so the promise does not wait for the last
  // refresh. The rows already hold what calls 3 and 4 brought.
  EXPECT_EQ(forced->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(Operations(), (std::vector<std::string>{"UpdatePlayerStatistics", "UpdatePlayerStatistics",
                                                    "GetLeaderboardAroundPlayer", "GetLeaderboardAroundPlayer",
                                                    "GetLeaderboardAroundPlayer", "GetLeaderboardAroundPlayer"}));
}

}  // namespace
}  // namespace services_tests
