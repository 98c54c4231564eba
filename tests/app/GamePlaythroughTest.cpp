#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/GamePilot.h"
#include "app/common/GameScreen.h"
#include "app/common/RaceSession.h"
#include "app/common/RewardsServices.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/flow/GameManager.h"
#include "race/progress/GameKeys.h"
#include "race/progress/Values.h"
#include "race/racer/Controller.h"
#include "race/records/MapRecordManager.h"
#include "race/records/RecordFormat.h"
#include "race/records/RecordMapItem.h"
#include "race/seasons/SeasonManager.h"
#include "rewards/sdk/Zentavo.h"
#include "screens/finish/FinishUi.h"
#include "screens/finish/GetCoinButton.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/record/WorldRecordUi.h"
#include "screens/search/SearchUi.h"
#include "screens/season/ProgressBarScript.h"
#include "screens/store/PlayerPrefKeys.h"
#include "screens/store/StoreItemScript.h"
#include "screens/store/StoreManager.h"
#include "support/EngineFixture.h"

namespace {

using leaprun_app::GameScreen;
using leaprun_app::GameScreenName;
using leaprun_app::ShownScreen;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> TextsOf(GameScreen screen) {
  engine::GameObject* root = leaprun_app::ScreenObject(screen);
  return root ? leaprun_app::VisibleTexts(*root) : std::vector<std::string>{};
}

/// The game as a player starts it, headless on the tick clock with the player's racer on autopilot, on the player's
/// store in the fixture's data folder, so a restart of the game finds what the last run stored. The rewards SDK is the
/// shipped one over the embedded backend in that folder; a frame that waits for the backend lasts its real length, as
/// the headless game runs it.
class GamePlaythroughTest : public testing_support::EngineFixture {
 protected:
  /// The random seed of every run: on it the autopilot loses its first race and wins its second.
  static constexpr std::uint64_t seed = 10;

  void SetUp() override { Restart(Settings()); }
  void TearDown() override {
    Quit();
    EngineFixture::TearDown();
  }

  /// Starts the game: the scene is built and its first frames run.
  void StartGame() {
    session_ = std::make_unique<leaprun_app::RaceSession>(leaprun_app::RaceStore::Persistent);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::string error;
    ASSERT_TRUE(session_->RegisterGameScene("Scenes/MapsRace", false, error)) << error;
    player_ = session_->StartGame(Engine(), true, error);
    ASSERT_NE(player_, nullptr) << error;
    pilot_ = std::make_unique<leaprun_app::GamePilot>(&report_, 1000);
  }

  /// Starts the game and runs it to the main menu, the pilot accepting the privacy policy when it asks.
  void StartGameToTheMenu() {
    StartGame();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 30.0, true)) << report_.str();
  }

  /// Quits the game as a player closing it does: the scene goes with the engine, and the store is closed.
  void Quit() {
    pilot_.reset();
    session_.reset();
    Restart(Settings());
  }

  /// Steps frames until `done` holds, the pilot acting on the screens when `piloted`; false when `seconds` of game
  /// time pass first.
  bool RunUntil(const std::function<bool()>& done, double seconds, bool piloted = false) {
    const double until = engine::Time::CurrentTimeAsDouble() + seconds;
    while (!done()) {
      if (engine::Time::CurrentTimeAsDouble() > until) return false;
      const auto frameStart = std::chrono::steady_clock::now();
      Step();
      if (session_->WaitsForTheBackend()) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
      if (piloted) {
        pilot_->AfterFrame();
      } else {
        pilot_->WatchAdvert();  // a player closes an advert once it has run
      }
    }
    return true;
  }

  bool RunUntilShown(GameScreen screen, double seconds, bool piloted = false) {
    return RunUntil([screen] { return ShownScreen() == screen; }, seconds, piloted);
  }

  /// Presses the button as a player's tap does; fails when a player could not press it now.
  void Tap(const engine::ObjectRef<engine::Button>& button) {
    ASSERT_TRUE(button && button->GetGameObject()->ActiveInHierarchy() && button->IsInteractable())
        << "the button is there to press";
    button->Press();
  }

  /// Taps Play and runs the race to its finish panel.
  void RaceFromTheMenu() {
    Tap(Menu()->playButton);
    ASSERT_TRUE(RunUntilShown(GameScreen::Matchmaking, 1.0));
    ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 30.0)) << "the race starts";
    ASSERT_TRUE(RunUntilShown(GameScreen::Finish, 600.0)) << "the race ends on the finish panel";
  }

  GameUI::MainMenuUi* Menu() const {
    return dynamic_cast<GameUI::MainMenuUi*>(GameUI::UiManagerNew::Instance()->mainMenuPanel.Get());
  }
  GameUI::FinishUi* Finish() const { return GameUI::UiManagerNew::Instance()->finishPanel.Get(); }

  static engine::Engine::Settings Settings() {
    engine::Engine::Settings settings;
    settings.randomSeed = seed;
    return settings;
  }

  /// The log's last lines, for a failure's message.
  std::string LastLogLines() {
    std::string all;
    for (const engine::LogEntry& entry : Logs().Entries()) all += "\n  " + entry.message;
    return all.substr(all.size() > 3000 ? all.size() - 3000 : 0);
  }

  static int StoredInt(std::string_view key) { return engine::PlayerPrefs::GetInt(key, -1); }

  std::unique_ptr<leaprun_app::RaceSession> session_;
  std::unique_ptr<leaprun_app::GamePilot> pilot_;
  Controller* player_ = nullptr;
  std::ostringstream report_;
};

// A first start: the privacy policy asks over the loading panel and the login waits for it; once accepted the SDK
// logs in to the embedded backend and the panel gives way to the menu. The next start does not ask again.
TEST_F(GamePlaythroughTest, AFirstStartAsksForThePrivacyPolicyThenTheLiveSdkGivesWayToTheMainMenu) {
  StartGame();
  ASSERT_NE(session_->Rewards(), nullptr) << "the embedded backend started";
  EXPECT_TRUE(Contains(TextsOf(GameScreen::Loading), "Loading..."));
  ASSERT_TRUE(RunUntilShown(GameScreen::PrivacyPolicy, 5.0)) << "the consent window opens over the loading panel";
  RunUntil([] { return false; }, 2.0);
  EXPECT_EQ(ShownScreen(), GameScreen::PrivacyPolicy) << "the login waits for the player's answer";
  EXPECT_FALSE(ZentavoSDK::Zentavo::Initialized());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("privacy_policy_accepted"));

  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 30.0, true)) << report_.str();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("privacy_policy_accepted", 0), 1) << "the acceptance is stored";
  EXPECT_TRUE(ZentavoSDK::Zentavo::Initialized());
  EXPECT_TRUE(ZentavoSDK::Zentavo::Connected().Value()) << "the device logged in to the embedded backend";
  EXPECT_TRUE(Logs().Contains("Zentavo initialized"));
  EXPECT_FALSE(Logs().Contains("Zentavo initialization failed"));
  EXPECT_EQ(leaprun_app::ScreenObject(GameScreen::Loading), nullptr) << "the loading panel removed itself";
  EXPECT_FALSE(player_->isGamePlaying) << "nothing races before Play";
  const std::vector<std::string> menu = TextsOf(GameScreen::MainMenu);
  EXPECT_TRUE(Contains(menu, "350")) << "a new player's gold";
  EXPECT_TRUE(Contains(menu, "Player1")) << "a new player's nickname";
  // The shipped tuning keeps the world records off the menu.
  EXPECT_FALSE(Menu()->recordButton->GetGameObject()->ActiveInHierarchy());
  const std::string report = report_.str();
  EXPECT_NE(report.find("] privacy policy: "), std::string::npos) << report;
  EXPECT_NE(report.find("] tap [Accept]\n"), std::string::npos) << report;

  Quit();
  StartGame();
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 30.0)) << "a returning player is not asked again";
  EXPECT_TRUE(ZentavoSDK::Zentavo::Connected().Value());
}

// Declining is no consent: the game goes on, and the window asks again at the next start.
TEST_F(GamePlaythroughTest, ADeclinedPrivacyPolicyIsNotStoredAndAsksAgainAtTheNextStart) {
  StartGame();
  ASSERT_TRUE(RunUntilShown(GameScreen::PrivacyPolicy, 5.0));
  RunUntil([] { return false; }, 1.0);  // the window's show animation
  bool denied = false;
  for (engine::Button* button : leaprun_app::PressableButtons(*leaprun_app::ScreenObject(GameScreen::PrivacyPolicy))) {
    if (button->GetGameObject()->Name() == "Deny") {
      button->Press();
      denied = true;
    }
  }
  ASSERT_TRUE(denied) << "the window has a deny button to press";
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 30.0)) << "the game goes on after either answer";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("privacy_policy_accepted"));

  Quit();
  StartGame();
  EXPECT_TRUE(RunUntilShown(GameScreen::PrivacyPolicy, 5.0)) << "asked again";
}

// A watched rewarded advert pays through the SDK: after a won race the finish panel's free-gold button shows the
// simulated network's advert, and once its countdown has run and the player closes it, the gold is paid.
TEST_F(GamePlaythroughTest, TheFinishPanelsFreeGoldAdvertPaysOnceWatched) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "whole races in real time: they run in the plain build, the shorter roads under the sanitizers";
#endif
  StartGameToTheMenu();
  GameUI::GetCoinButton* coins = nullptr;
  ASSERT_TRUE(RunUntil(
      [this, &coins] {
        coins = ShownScreen() == GameScreen::Finish ? Finish()->getCoinButton.Get() : nullptr;
        return coins && coins->GetGameObject()->ActiveInHierarchy();
      },
      3000.0, true))
      << "the autopilot wins a race, whose finish panel offers the free gold\n"
      << report_.str();
  ASSERT_TRUE(RunUntil([this] { return !pilot_->WatchAdvert(); }, 30.0)) << "the race's own advert closed";
  RunUntil([] { return false; }, 0.5);  // the player reads the panel before the tap
  const int goldBefore = GameManager::Instance()->GoldCount();
  packages::ad_network::SimulatedAdNetwork& ads = session_->Rewards()->AdNetwork();
  coins->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(RunUntil([&ads] { return ads.IsShowing(); }, 10.0)) << "the rewarded advert shows" << LastLogLines();
  EXPECT_EQ(GameManager::Instance()->GoldCount(), goldBefore) << "nothing is paid before the advert has run";
  ASSERT_TRUE(RunUntil([&] { return GameManager::Instance()->GoldCount() != goldBefore; }, 15.0)) << report_.str();
  EXPECT_FALSE(ads.IsShowing()) << "paid once the player closed the advert";
  EXPECT_EQ(GameManager::Instance()->GoldCount(), goldBefore + coins->CoinCount);
  EXPECT_EQ(StoredInt(GameKeys::playerGoldCount), goldBefore + coins->CoinCount);
  EXPECT_FALSE(coins->GetGameObject()->ActiveSelf()) << "the button goes once it has paid";
}

// Offline: a backend that cannot start (its database is a folder) leaves the game playable from the menu, with the
// reason logged once.
TEST_F(GamePlaythroughTest, WithoutItsBackendTheGameStillReachesTheMainMenu) {
  {
    leaprun_app::RaceSession probe(leaprun_app::RaceStore::Persistent);
    std::filesystem::create_directories(probe.BackendDatabaseFile() / "not-a-database");
  }
  Logs().Clear();
  StartGame();
  EXPECT_EQ(session_->Rewards(), nullptr);
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 30.0, true)) << report_.str();
  std::string errors;
  for (const engine::LogEntry& entry : Logs().Entries()) {
    if (entry.level == engine::LogLevel::Error) errors += "\n  " + entry.message;
  }
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 1u) << errors;
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error,
                              "Zentavo initialization failed: the rewards backend cannot start, the game plays "
                              "offline: cannot open "))
      << errors;
  RaceFromTheMenu();
}

TEST_F(GamePlaythroughTest, TheAutopilotsReportReadsEachScreenInTheOrderAPlayerMeetsIt) {
  StartGame();
  pilot_ = std::make_unique<leaprun_app::GamePilot>(&report_, 1);
  ASSERT_TRUE(RunUntil([this] { return pilot_->Done(); }, 600.0, true)) << report_.str();
  EXPECT_EQ(pilot_->FinishedRaces(), 1);
  const std::string report = report_.str();
  size_t at = 0;
  for (const char* line :
       {"] privacy policy: ", "] tap [I agree]\n", "] tap [Accept]\n", "] main menu: 350 | Player1",
        "] tap [Tap to Start]\n", "] matchmaking: ", "] GO: race on map 1, battle royale, 4 racers\n",
        "] the player finished in place ", "] finish panel: Leaderboard | 1 | "}) {
    const size_t found = report.find(line, at);
    ASSERT_NE(found, std::string::npos) << "after offset " << at << " the report has " << line << "\n" << report;
    at = found;
  }
  EXPECT_EQ(report.find("F | I | N | A | L"), std::string::npos) << "a title grown to no size is not read";
}

TEST_F(GamePlaythroughTest, APlayerRacesWinsASeasonAndFindsTheProgressAfterARestart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "whole races in real time: they run in the plain build, the shorter roads under the sanitizers";
#endif
  StartGameToTheMenu();
  EXPECT_EQ(SeasonManager::CurrentSeason(), 1);

  // The first race, from Play through the matchmaking to the finish panel.
  RaceFromTheMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Values::GameCount(), 1) << "one finished race is counted";
  EXPECT_EQ(StoredInt(GameKeys::gameCount), 1);
  const std::vector<std::string> finish = TextsOf(GameScreen::Finish);
  EXPECT_TRUE(Contains(finish, "Leaderboard"));
  EXPECT_TRUE(Contains(finish, "Player1")) << "the player has a row on the leaderboard";

  // Back on the menu, the player buys a shirt with gold and races in it.
  Tap(Finish()->returnToMainMenuButton);
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 10.0)) << "after the exit's interstitial";
  Tap(Menu()->openStoreButton);
  ASSERT_TRUE(RunUntilShown(GameScreen::Store, 1.0));
  GameUI::StoreManager* store = GameUI::StoreManager::Instance();
  GameUI::StoreItemScript* shirt = store->GetItemWithData(GameUI::StoreItemType::Tshirt, 1);
  ASSERT_TRUE(shirt);
  const int goldBeforeBuying = GameManager::Instance()->GoldCount();
  ASSERT_GE(goldBeforeBuying, shirt->price) << "a new player's gold buys a shirt";
  store->OnItemClicked(shirt);
  Tap(store->buyButton);
  EXPECT_EQ(GameManager::Instance()->GoldCount(), goldBeforeBuying - shirt->price);
  EXPECT_EQ(StoredInt(GameKeys::playerGoldCount), goldBeforeBuying - shirt->price);
  const std::string bought = GameUI::PlayerPrefKeys::PurchasedStoreItems(GameUI::StoreItemType::Tshirt);
  const std::string inUse = GameUI::PlayerPrefKeys::StoreItemInUse(GameUI::StoreItemType::Tshirt);
  EXPECT_EQ(engine::PlayerPrefs::GetString(bought), "_1_");
  EXPECT_EQ(StoredInt(inUse), 1);
  Tap(Menu()->closeStoreButton);
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 1.0));
  EXPECT_TRUE(Contains(TextsOf(GameScreen::MainMenu), std::to_string(goldBeforeBuying - shirt->price)));
  Tap(Menu()->playButton);
  ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 30.0));
  EXPECT_EQ(store->TshirtInUse(), shirt->tshirtTexture) << "the player races in the bought shirt";

  // Races go on from the finish panel until the player wins the first season's one stage.
  pilot_ = std::make_unique<leaprun_app::GamePilot>(&report_, 1000);
  ASSERT_TRUE(RunUntil(
      [this] {
        return ShownScreen() == GameScreen::Finish && Finish()->seasonCompletedButton->GetGameObject()->ActiveSelf();
      },
      3000.0, true))
      << "the autopilot wins a race within the time\n"
      << report_.str();
  EXPECT_EQ(SeasonManager::CurrentSeason(), 2) << "the won stage completed the first season";
  const int races = Values::GameCount();
  EXPECT_GE(races, 1);
  Tap(Finish()->seasonCompletedButton);
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 10.0))
      << "after the choice's interstitial, the next matchmaking starts behind the main menu";
  EXPECT_EQ(SeasonManager::CurrentSeason(), 2);
  EXPECT_EQ(StoredInt(GameKeys::currentSeason), 2);
  EXPECT_EQ(StoredInt(GameKeys::currentStage), 0);
  EXPECT_TRUE(Menu()->popupPanel->ActiveSelf()) << "the new map's pop-up opens over the menu";
  EXPECT_TRUE(GameUI::UiManagerNew::Instance()->searchUi->Searching());

  // Closing the pop-up lets the waiting matchmaking go on to the next race, on the new map.
  ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 40.0, true)) << report_.str();
  EXPECT_EQ(GameManager::Instance()->currentMapIndex.ToId().value, 2);
  ASSERT_TRUE(RunUntilShown(GameScreen::Finish, 600.0, true));
  const int gold = GameManager::Instance()->GoldCount();
  const std::string records = engine::PlayerPrefs::GetString(GameKeys::myRecords);
  EXPECT_FALSE(records.empty()) << "the won race left a personal record";

  // Quit on the finish panel and start again: the menu comes back with the season, gold and records kept.
  Quit();
  StartGameToTheMenu();
  EXPECT_EQ(SeasonManager::CurrentSeason(), 2);
  EXPECT_EQ(GameManager::Instance()->GoldCount(), gold);
  EXPECT_TRUE(Contains(TextsOf(GameScreen::MainMenu), std::to_string(gold)));
  EXPECT_EQ(engine::PlayerPrefs::GetString(GameKeys::myRecords), records);
  EXPECT_EQ(Values::GameCount(), races + 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString(bought), "_1_") << "the bought shirt is kept";
  EXPECT_EQ(GameUI::StoreManager::ItemIdInUse(GameUI::StoreItemType::Tshirt), 1);
}

TEST_F(GamePlaythroughTest, AWorldRecordRunFromTheRecordsPanelEndsOnItsResultAndKeepsTheBestTime) {
  StartGameToTheMenu();
  // The shipped tuning hides the menu's record button (see the loading test): the panel is opened as it opens it.
  GameUI::UiManagerNew::Instance()->ShowPanel(UiPanelType::WorldRecord);
  ASSERT_TRUE(RunUntilShown(GameScreen::WorldRecords, 1.0));
  GameUI::WorldRecordUi* records = GameUI::UiManagerNew::Instance()->worldRecordPanel.Get();
  ASSERT_FALSE(records->Cards().empty());
  RecordMapItem* first = records->Cards().front().Get();
  EXPECT_TRUE(Contains(TextsOf(GameScreen::WorldRecords), "Map 1"));
  Tap(first->breakButton);
  pilot_ = std::make_unique<leaprun_app::GamePilot>(&report_, 0);
  ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 10.0)) << "the run starts";
  EXPECT_TRUE(GameManager::Instance()->isRecordMode);
  EXPECT_EQ(GameManager::Instance()->GetActivePlayerOnGame(), 1) << "a record run races alone";
  EXPECT_EQ(ShownScreen(), GameScreen::Race);
  ASSERT_TRUE(RunUntil([this] { return !player_->isGamePlaying; }, 600.0)) << "the run ends";
  ASSERT_TRUE(RunUntilShown(GameScreen::WorldRecords, 5.0))
      << "the run ends on the records panel's result, not the " << GameScreenName(ShownScreen()) << " at "
      << engine::Time::CurrentTimeAsDouble() << "\n"
      << report_.str();
  const float time = MapRecordManager::Instance().GetLastTimeOfMap();
  const float best = MapRecordManager::Instance().MyRecords().GetTimeOfMap(first->mapID);
  EXPECT_GT(time, 0.0f);
  EXPECT_GT(best, 0.0f) << "the map has a personal record";
  EXPECT_LE(best, time) << "the personal record is the best time run";
  const std::vector<std::string> result = TextsOf(GameScreen::WorldRecords);
  EXPECT_TRUE(Contains(result, RecordFormat::TwoDigits(time))) << "the result shows the run's time";
  EXPECT_TRUE(Contains(result, RecordFormat::TwoDigits(best))) << "and the personal record";
  EXPECT_EQ(Values::GameCount(), 0) << "a record run is no counted race";
}

TEST_F(GamePlaythroughTest, ABonusLevelComesAfterTheSecondSeasonAndPaysItsCoins) {
  // A player two seasons on: the autopilot seldom wins the second season's two races in a row, so the stored
  // progress of such a player is written before the game starts; that first start quits while the rewards SDK
  // still boots.
  StartGame();
  engine::PlayerPrefs::SetInt(GameKeys::currentSeason, 3);
  engine::PlayerPrefs::SetInt(GameKeys::currentStage, 0);
  engine::PlayerPrefs::SetInt(GameKeys::lastPlayedBonusLevelID, 1);
  Quit();
  StartGameToTheMenu();
  EXPECT_TRUE(Menu()->bonusLevelTitle->ActiveSelf()) << "the menu names the bonus level instead of the season bar";

  const int goldBefore = GameManager::Instance()->GoldCount();
  Tap(Menu()->playButton);
  ASSERT_TRUE(RunUntilShown(GameScreen::BonusLoading, 1.0)) << "a bonus level loads instead of a matchmaking";
  ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 10.0));
  EXPECT_TRUE(GameManager::Instance()->isBonusMode);
  EXPECT_EQ(GameManager::Instance()->GetActivePlayerOnGame(), 1) << "the player races a bonus level alone";
  ASSERT_TRUE(RunUntilShown(GameScreen::BonusResult, 600.0)) << "the bonus level ends on its result";
  const std::vector<std::string> result = TextsOf(GameScreen::BonusResult);
  const int coins = GameManager::Instance()->GoldCount() - goldBefore;
  EXPECT_GT(coins, 0) << "the autopilot picks up coins on the way";
  EXPECT_TRUE(Contains(result, std::to_string(coins))) << "the result shows the coins won";
  EXPECT_EQ(StoredInt(GameKeys::playerGoldCount), goldBefore + coins);
  EXPECT_EQ(StoredInt(GameKeys::lastPlayedBonusLevelID), 2);

  // On from the result: the menu, and the next Play is a normal race again.
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 3.0, true)) << report_.str();
  EXPECT_FALSE(Menu()->bonusLevelTitle->ActiveSelf());
  Tap(Menu()->playButton);
  EXPECT_TRUE(RunUntilShown(GameScreen::Matchmaking, 1.0));
}

}  // namespace
