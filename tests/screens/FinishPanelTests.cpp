#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScreensAds.h"
#include "ScreensFixture.h"
#include "engine/canvas/Image.h"
#include "race/racer/Controller.h"
#include "race/records/MapRecordManager.h"
#include "race/records/WorldRecordData.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"
#include "screens/finish/FinishUi.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/season/ProgressBarScript.h"
#include "screens/texts/MultiLanguageControl.h"

namespace screens_tests {
namespace {

constexpr const char* finishPath = "GameScreens(Clone)/Screens/Finish/";

class FinishPanelTest : public ScreensFixture {
 protected:
  FinishPanelTest() { MapRecordManager::ResetForTests(); }
  GameUI::FinishUi* Finish() const { return screens->finishPanel.Get(); }
  GameUI::LeaderboardPanel& Board() const { return Finish()->Leaderboard(); }

  /// The race over as the race flow ends it: the season's result, then the finish event.
  void FinishRace(GameFinishState state, int stage, GameMode mode = GameMode::fixedLap) {
    SeasonManager::SetCurrentStage(stage);
    SeasonManager::Instance().GameFinishState = state;
    screens->OnGameFinished(mode, 1);
  }
  /// Which of the result's buttons show, by name.
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> shown;
    for (const char* name : {"TryAgain", "TryAgainVideo", "SeasonCompleted", "NextMatch", "GetCoin", "Exit"}) {
      if (Find(std::string(finishPath) + name)->ActiveInHierarchy()) shown.push_back(name);
    }
    return shown;
  }
  /// The choice the race flow took from a tap on `button`; `Nothing` when none.
  UserActionOnFinish ChoiceOf(const char* button) {
    UserActionOnFinish chosen = UserActionOnFinish::Nothing;
    manager->setPlayerAction.AddListener(this, [&](UserActionOnFinish action) { chosen = action; });
    EXPECT_TRUE(Tap(std::string(finishPath) + button)) << button;
    manager->setPlayerAction.RemoveListener(this);
    return chosen;
  }

  /// `count` racers of the scene finished (or were eliminated) in order; the player is at `playerAt` (−1: none).
  void Finishers(int racers, int count, int playerAt) {
    manager->activePlayerCount = racers;
    manager->finishedPlayers.clear();
    int ai = 1;
    for (int i = 0; i < count; ++i) {
      const bool player = i == playerAt;
      Controller* racer = player ? manager->players.at(0).Get() : manager->players.at(static_cast<size_t>(ai++)).Get();
      racer->playerName = player ? "Me" : "Rival" + std::to_string(i + 1);
      manager->finishedPlayers.emplace_back(racer);
    }
  }
  struct Row {
    std::string name;
    bool crown;
    bool mine;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int i = 0; i < Board().GetActiveLeaderBoardsCount(); ++i) {
      GameUI::LeaderboardItem* item = Board().leaderBoardItems.at(static_cast<size_t>(i)).Get();
      const auto* background = item->GetGameObject()->GetComponent<engine::Image>();
      rows.push_back({item->playerNameText->GetText(), item->crownImage->ActiveSelf(),
                      background->GetColor() == item->firstPlayerBgColor &&
                          item->playerNameText->GetColor() == item->firstPlayerNameColor});
    }
    return rows;
  }
  static std::string Describe(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows) text += row.name + (row.crown ? "^" : "") + (row.mine ? "*" : "") + " ";
    return text;
  }

  ScreensAds ads;
};

// The buttons of a result appear only once the season bar has filled (from the next frame on), one set per result;
// the return button confirms a completed season and exits otherwise.
TEST_F(FinishPanelTest, TheButtonsFollowTheSeasonResult) {
  struct Case {
    const char* what;
    GameFinishState state;
    int stage;
    std::vector<std::string> shown;
    UserActionOnFinish returns;
  };
  const Case cases[] = {
      {"lost at the season's first stage", GameFinishState::Failed, 0, {"TryAgain", "Exit"}, UserActionOnFinish::Exit},
      {"lost at a later stage", GameFinishState::Failed, 2, {"TryAgainVideo", "Exit"}, UserActionOnFinish::Exit},
      {"won a stage", GameFinishState::LevelCompleted, 1, {"NextMatch", "GetCoin", "Exit"}, UserActionOnFinish::Exit},
      {"completed the season",
       GameFinishState::SeasonCompleted,
       0,
       {"SeasonCompleted", "GetCoin", "Exit"},
       UserActionOnFinish::CompleteSeason},
  };
  for (const Case& c : cases) {
    FinishRace(c.state, c.stage);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Exit"}) << c.what << ": nothing before the bar has filled";
    Step();
    EXPECT_EQ(ShownButtons(), c.shown) << c.what;
    EXPECT_EQ(ChoiceOf("Exit"), c.returns) << c.what;
    ads.journal.clear();
  }
}

// A won stage fills one more part of both season bars over 1 s; the finish panel's buttons wait for its own bar.
TEST_F(FinishPanelTest, TheButtonsWaitForThePanelsSeasonBarToFill) {
  GameUI::ProgressBarScript* bar = Finish()->progressBarScript.Get();
  ASSERT_TRUE(bar) << "the finish panel holds its own season bar";
  auto* menu = dynamic_cast<GameUI::MainMenuUi*>(screens->mainMenuPanel.Get());
  ASSERT_TRUE(menu && menu->progressBarScript && menu->progressBarScript.Get() != bar);

  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);  // a win, as the race flow ends it
  ASSERT_NE(SeasonManager::Instance().GameFinishState, GameFinishState::Failed);
  EXPECT_TRUE(bar->FillAnimRunning());
  EXPECT_TRUE(menu->progressBarScript->FillAnimRunning()) << "the menu's bar follows the same stage";
  Step(50);  // 0.83 s
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Exit"}) << "the bar is still filling";
  Step(15);
  EXPECT_FALSE(bar->FillAnimRunning());
  const std::vector<std::string> shown = ShownButtons();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "GetCoin"), shown.end()) << "the buttons of a won race";
}

// A season completed by an earlier race left the return button confirming it; the next race's finish exits from
// the moment the panel is filled, so the old confirmation never runs for a race that completed nothing.
TEST_F(FinishPanelTest, TheReturnButtonNeverConfirmsAnEarlierSeason) {
  FinishRace(GameFinishState::SeasonCompleted, 0);
  Step();
  ASSERT_EQ(ChoiceOf("Exit"), UserActionOnFinish::CompleteSeason);

  FinishRace(GameFinishState::Failed, 1);
  UserActionOnFinish chosen = UserActionOnFinish::Nothing;
  manager->setPlayerAction.AddListener(this, [&](UserActionOnFinish action) { chosen = action; });
  Finish()->returnToMainMenuButton->OnClick().Invoke();  // in the same frame, before the buttons of this result show
  manager->setPlayerAction.RemoveListener(this);
  EXPECT_EQ(chosen, UserActionOnFinish::Exit);
}

// Each choice button hands its choice on, the two try-again buttons after their advert: the plain one once the
// interstitial has closed, the video one only for a rewarded advert watched through, reporting it.
TEST_F(FinishPanelTest, TryAgainShowsItsAdvertFirst) {
  struct Case {
    const char* what;
    GameFinishState state;
    int stage;
    const char* button;
    bool watched;
    UserActionOnFinish chosen;
    std::vector<std::string> journal;
  };
  const std::string tryAgainReported = "event " + std::to_string(static_cast<int>(IMyBrickly::Event::TryAgainForAds));
  const Case cases[] = {
      {"next race",
       GameFinishState::LevelCompleted,
       1,
       "NextMatch",
       true,
       UserActionOnFinish::NextLevel,
       {"interstitial"}},
      {"plain try again", GameFinishState::Failed, 0, "TryAgain", true, UserActionOnFinish::TryAgain, {"interstitial"}},
      {"video watched",
       GameFinishState::Failed,
       1,
       "TryAgainVideo",
       true,
       UserActionOnFinish::TryAgain,
       {"rewarded", tryAgainReported}},
      {"video not watched",
       GameFinishState::Failed,
       1,
       "TryAgainVideo",
       false,
       UserActionOnFinish::Nothing,
       {"rewarded"}},
  };
  for (const Case& c : cases) {
    FinishRace(c.state, c.stage);
    Step();
    ads.journal.clear();
    ads.rewardedWatched = c.watched;
    EXPECT_EQ(ChoiceOf(c.button), c.chosen) << c.what;
    EXPECT_EQ(ads.journal, c.journal) << c.what << " (the race flow's own interstitial of a next race included)";
    screens->ShowPanel(UiPanelType::GamePlay);  // the next race, whatever the choice started
  }
}

TEST_F(FinishPanelTest, TheInterstitialTryAgainWaitsForTheAdvertToClose) {
  FinishRace(GameFinishState::Failed, 0);
  Step();
  ads.holdInterstitial = true;
  EXPECT_EQ(ChoiceOf("TryAgain"), UserActionOnFinish::Nothing);
  UserActionOnFinish chosen = UserActionOnFinish::Nothing;
  manager->setPlayerAction.AddListener(this, [&](UserActionOnFinish action) { chosen = action; });
  ads.CloseInterstitial();
  manager->setPlayerAction.RemoveListener(this);
  EXPECT_EQ(chosen, UserActionOnFinish::TryAgain);
}

// The gold button pays its gold once, for a rewarded advert watched through, and then hides; an advert not watched
// pays nothing and leaves it.
TEST_F(FinishPanelTest, TheGoldButtonPaysOnceForAWatchedAdvert) {
  FinishRace(GameFinishState::LevelCompleted, 1);
  Step();
  GameUI::GetCoinButton* coin = Finish()->getCoinButton.Get();
  EXPECT_EQ(coin->count->GetText(), std::to_string(coin->CoinCount));
  const int gold = manager->GoldCount();

  ads.rewardedWatched = false;
  ASSERT_TRUE(Tap(std::string(finishPath) + "GetCoin"));
  EXPECT_EQ(manager->GoldCount(), gold);
  EXPECT_TRUE(coin->GetGameObject()->ActiveSelf());

  ads.rewardedWatched = true;
  ASSERT_TRUE(Tap(std::string(finishPath) + "GetCoin"));
  EXPECT_EQ(manager->GoldCount(), gold + coin->CoinCount);
  EXPECT_FALSE(coin->GetGameObject()->ActiveSelf());
  const std::string paid = "event " + std::to_string(static_cast<int>(IMyBrickly::Event::GetMoreMoneyForAds));
  EXPECT_EQ(ads.journal, (std::vector<std::string>{"rewarded", "rewarded", paid}));
}

// Fixed-lap rows fill top-down in finishing order and battle-royale rows bottom-up in elimination order; open places
// read "?", the crown is on place 1 whoever holds it, the player's row wears the player's colours. Racers beyond the
// board's rows are left off.
TEST_F(FinishPanelTest, TheLeaderboardFillsByMode) {
  struct Case {
    const char* what;
    bool battleRoyale;
    int racers;
    int finished;
    int playerAt;
    const char* rows;
  };
  const Case cases[] = {
      {"fixed lap, the player second", false, 4, 2, 1, "Rival1^ Me* ? ? "},
      {"fixed lap, all home", false, 4, 4, 3, "Rival1^ Rival2 Rival3 Me* "},
      {"fixed lap, nobody home", false, 3, 0, -1, "?^ ? ? "},
      {"battle royale, the player out first", true, 4, 1, 0, "?^ ? ? Me* "},
      {"battle royale, the player wins", true, 4, 4, 3, "Me^* Rival3 Rival2 Rival1 "},
      {"fixed lap, more home than rows", false, 2, 3, 2, "Rival1^ Rival2 "},
      {"battle royale, more out than rows", true, 2, 3, 2, "Rival2^ Rival1 "},
  };
  for (const Case& c : cases) {
    Finishers(c.racers, c.finished, c.playerAt);
    if (c.battleRoyale) {
      Board().BattleRoyaleFinished();
    } else {
      Board().FixedRaceFinish();
    }
    EXPECT_EQ(Describe(Rows()), c.rows) << c.what;
  }
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Warning, "finishedPlayers.Count: 3 -- 1 --- 2 ---- 0"))
      << "the racer past the top of a battle royale's board is reported";
}

// The board is as tall as its rows: top padding + 45 + the gaps + the rows shown; the rows past the race's racers
// are hidden.
TEST_F(FinishPanelTest, TheBoardIsAsTallAsItsRows) {
  const engine::VerticalLayoutGroup* layout = Board().leaderBoardLayout.Get();
  for (int racers : {1, 4, 16}) {
    manager->activePlayerCount = racers;
    Board().SetBoardCount();
    EXPECT_EQ(Board().GetActiveLeaderBoardsCount(), racers);
    float rows = 0;
    for (int i = 0; i < racers; ++i)
      rows += Board().leaderBoardItems.at(static_cast<size_t>(i))->GetComponent<engine::RectTransform>()->Size().y;
    EXPECT_FLOAT_EQ(Board().leaderBoard->SizeDelta().y,
                    static_cast<float>(layout->Padding().top) + 45.0f + layout->Spacing() * (racers - 1) + rows)
        << racers;
  }
}

class FinishRecordTest : public FinishPanelTest {
 protected:
  FinishRecordTest() {
    auto table = std::make_shared<WorldRecordData>();
    table->worldRecordData = {{1, 45.678f, 0.0f}};
    manager->worldRecord = table;
    manager->currentMapIndex = MapIndex(0);
  }
  /// The player's best on map index 0.
  static void Best(float seconds) {
    LevelRecordData records;
    if (seconds > 0.0f) records.SaveTimeOfMap(0, seconds);
    MapRecordManager::Instance().SetMyRecords(records);
  }
  std::string TextOf(const char* path) {
    return Find(std::string(finishPath) + path)->GetComponent<engine::Text>()->GetText();
  }
};

// The record block: the world record as "###.##" ("-" without one), the best as "00.00" and the share of racers the
// best beats, 100 − the percentile clamped to [0, 100]; "-" twice without a best.
TEST_F(FinishRecordTest, TheRecordBlockFormatsTheTimes) {
  const float record = 45.678f;
  // The best whose percentile is 20: 100 / (best / record)^1.65 = 80.
  const float twentyPercent = record * std::pow(1.25f, 1.0f / 1.65f);
  struct Case {
    const char* what;
    int map;
    float best;
    const char* worldRecord;
    const char* personal;
    const char* sentence;
  };
  const Case cases[] = {
      {"no best yet", 0, 0.0f, "45.68", "-", "-"},
      {"a best with percentile 20", 0, twentyPercent, "45.68", "", "Your Score is Better Than 80% of Racers"},
      {"a best under the world record", 0, 5.5f, "45.68", "05.50", "Your Score is Better Than 100% of Racers"},
      {"a map without a world record", 1, 5.5f, "-", "05.50", "Your Score is Better Than 100% of Racers"},
  };
  for (const Case& c : cases) {
    manager->currentMapIndex = MapIndex(c.map);
    LevelRecordData records;
    if (c.best > 0.0f) records.SaveTimeOfMap(c.map, c.best);
    MapRecordManager::Instance().SetMyRecords(records);
    FinishRace(GameFinishState::Failed, 0);
    EXPECT_EQ(TextOf("Record/WorldRecord/Value"), c.worldRecord) << c.what;
    if (*c.personal) {
      EXPECT_EQ(TextOf("Record/PersonalRecord/Value"), c.personal) << c.what;
    }
    EXPECT_EQ(TextOf("Record/Percentage"), c.sentence) << c.what;
  }
}

// In any other language the table's sentence carries the same share ("*") and the best ("#").
TEST_F(FinishRecordTest, OtherLanguagesFillTheTablesSentence) {
  MultiLanguageControl::Instance()->SetCurrentLanguage(Languages::DE);
  Best(5.5f);
  FinishRace(GameFinishState::Failed, 0);
  EXPECT_EQ(TextOf("Record/Percentage"), "With 05.50 s you beat 100% of racers");
  MultiLanguageControl::Instance()->SetCurrentLanguage(Languages::EN);
}

TEST_F(FinishRecordTest, TheTuningCanHideTheRecordBlock) {
  FirebaseController::ShowRecordOnFinishUi = false;
  FinishRace(GameFinishState::Failed, 0);
  EXPECT_FALSE(Find(std::string(finishPath) + "Record")->ActiveSelf());
}

}  // namespace
}  // namespace screens_tests
