/*
 * Exercises the loading panel, its dot sign and the two bonus-level screens by stepping frames, 60
 * to the second, and reading what is shown. The sign and the loading panel are built by hand,
 * while the bonus screens are those the fixture's screens hold. State goes in first, through the
 * manager, the coin manager and the fake bridges; then an event, a tap or a direct call sets the
 * screen going. Results are read from widgets, the fakes' journal, the log and the count of built
 * levels. Step counts add up within a test, so changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensBridgeFakes.h"
#include "ScreensFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "race/coins/CoinManager.h"
#include "screens/bonus/BonusFinishUi.h"
#include "screens/bonus/BonusLoadingUi.h"
#include "screens/loading/LoadSign.h"
#include "screens/loading/LoadingPanel.h"
#include "screens/texts/MultiLanguageControl.h"

namespace screens_tests {
namespace {

using GameUI::BonusFinishUi;
using GameUI::BonusLoadingUi;
using GameUI::LoadingPanel;
using GameUI::LoadSign;

class LoadingAndBonusTest : public ScreensFixture {
 protected:
  /// A sign of three dots switching every quarter second.
  LoadSign* MakeSign(engine::GameObject* parent) {
    engine::GameObject* root = MakeNode("Sign", parent);
    root->SetActive(false);  // its references are set before it wakes
    auto* sign = root->AddComponent<LoadSign>();
    sign->switchDelay = 0.25f;
    for (int i = 1; i <= 3; ++i) sign->signs.emplace_back(MakeNode("Dot" + std::to_string(i), root));
    root->SetActive(true);
    return sign;
  }
  /// The shown dots as "1-2-3" ("" for none).
  static std::string Shown(const LoadSign& sign) {
    std::string shown;
    // Builds the text from indices rather than a count, so a gap stays visible: with the first and
    // third dots on, the result is "1-3".
    for (size_t i = 0; i < sign.signs.size(); ++i) {
      if (!sign.signs[i]->ActiveSelf()) continue;
      shown += (shown.empty() ? "" : "-") + std::to_string(i + 1);
    }
    return shown;
  }
  // Nothing in the tests starts the panel explicitly: activating its root, the last step here, and
  // then stepping is enough. Bridge settings and event subscriptions a test relies on must
  // therefore be in place before this call.
  LoadingPanel* MakeLoadingPanel() {
    engine::GameObject* canvas = MakeCanvas("LoadingCanvas", 40);
    engine::GameObject* root = MakeNode("Loading", canvas);
    root->SetActive(false);
    auto* panel = root->AddComponent<LoadingPanel>();
    panel->bgColor = root->AddComponent<engine::Image>();
    panel->loadingText = MakeNode("Text", root)->AddComponent<engine::Text>();
    panel->loadSign = MakeSign(root);
    root->SetActive(true);
    return panel;
  }
  BonusLoadingUi* Loading() const { return screens->bonusLoadingScreen.Get(); }
  BonusFinishUi* Result() const { return screens->bonusFinishUi->GetComponent<BonusFinishUi>(); }
  /// Ends a bonus level that collected `coins`.
  void FinishBonusLevel(int coins) {
    // The mode and the coin count must be set before the event is raised, because the result
    // screen is filled during Raise: tests read its texts right after this helper, without a step.
    manager->isBonusMode = true;
    CoinManager::instance()->collectedCoinCountInOneLevel = coins;
    GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  }

  // GoogleTest creates a new fixture object for each test, and this member is constructed after
  // the ScreensFixture base and destroyed before it.
  ScreensBridgeFakes bridges;
};

TEST_F(LoadingAndBonusTest, ALoadSignShowsItsSignsOneByOneThenNoneThenStartsAgain) {
  LoadSign* sign = MakeSign(MakeCanvas());
  Step();
  sign->Play();
  std::vector<std::string> steps;
  // Each pass samples first and steps afterwards, so the sixth sample is "1-2" and the sixth step
  // moves on to "1-2-3". That is the state asserted before Stop.
  for (int i = 0; i < 6; ++i) {
    steps.push_back(Shown(*sign));
    Step(15);  // one switch
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "1-2", "1-2-3", "", "1", "1-2"}));
  ASSERT_EQ(Shown(*sign), "1-2-3");
  sign->Stop();
  EXPECT_EQ(Shown(*sign), "") << "at once, in the middle of a round";
  Step(60);
  EXPECT_EQ(Shown(*sign), "");
}

// The SDK starts: the banner shows, the sign stops, the game starts once and the panel fades out and goes.
TEST_F(LoadingAndBonusTest, TheLoadingPanelStartsTheGameWhenTheSdkIsReadyThenFadesAndGoes) {
  // Keeps the SDK start pending until SettleStart, which lets the test look at the waiting state
  // in between.
  bridges.holdStart = true;
  int loaded = 0;
  // The handler writes to a local by reference. Declared after the counter, the subscription
  // object is destroyed before it when the test ends.
  auto counting = GameManager::LoadingFinishedEvent.SubscribeScoped([&] { ++loaded; });
  LoadingPanel* panel = MakeLoadingPanel();
  // The raw panel pointer dangles once the panel removes itself. This reference turns false
  // instead, so it is checked before the colour is read and again for the removal.
  engine::ObjectRef<engine::GameObject> object = panel->GetGameObject();
  Step(20);
  EXPECT_EQ(bridges.journal, std::vector<std::string>{"Init"});
  EXPECT_TRUE(panel->loadSign->IsPlaying());
  EXPECT_EQ(panel->loadingText->GetText(), "[loading]...");
  EXPECT_EQ(loaded, 0) << "the game waits for the SDK";

  bridges.SettleStart();
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"Init", "SetBannerShown true"}));
  EXPECT_FALSE(panel->loadSign->IsPlaying());
  EXPECT_EQ(Shown(*panel->loadSign), "");
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(Logs().Contains("Zentavo initialized"));
  Step(9);  // half of the fade
  ASSERT_TRUE(object);
  EXPECT_GT(panel->bgColor->GetColor().a, 0.0f);
  EXPECT_LT(panel->bgColor->GetColor().a, 1.0f);
  // Nine steps are half of the fade, so it takes 18. These twelve bring the total to 21, three
  // past the end.
  Step(12);
  EXPECT_FALSE(object) << "removed when its text has faded";
  EXPECT_EQ(loaded, 1);
}

// Offline (no backend, a failed boot) the game still starts: the reason is logged once and the panel goes on to the
// game as after a start, without the SDK's banner.
TEST_F(LoadingAndBonusTest, AFailedSdkStartLogsOneErrorLineAndStillStartsTheGameWithoutTheBanner) {
  bridges.startError = "no connection";
  int loaded = 0;
  auto counting = GameManager::LoadingFinishedEvent.SubscribeScoped([&] { ++loaded; });
  // Drops whatever was logged during set-up, so that the error count below covers the failed start
  // alone.
  Logs().Clear();
  LoadingPanel* panel = MakeLoadingPanel();
  engine::ObjectRef<engine::GameObject> object = panel->GetGameObject();
  Step();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(panel->loadSign->IsPlaying());
  Step(120);
  EXPECT_FALSE(object) << "the panel faded out and went";
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "Zentavo initialization failed: no connection"));
  EXPECT_FALSE(Logs().Contains("Zentavo initialized"));
  EXPECT_EQ(bridges.journal, std::vector<std::string>{"Init"}) << "no banner is asked of a failed SDK";
}

// The bar is full after one second, the report comes after the loading time, and the race flow then hides the
// screen and starts the bonus level.
TEST_F(LoadingAndBonusTest, TheBonusLoadingFillsInASecondAndStartsTheLevelAfterTwo) {
  ASSERT_TRUE(Loading());
  ASSERT_FALSE(Loading()->GetGameObject()->ActiveSelf());
  // A lambda, so that each check reads the bar's current width rather than a copy taken at the
  // start.
  auto width = [&] { return Loading()->loadingBar->SizeDelta().x; };
  // This request sends the search to the bonus loading screen instead of the matchmaking panel,
  // which is why no panel is shown below.
  manager->restartBonusLevel = true;
  StartSearching();
  const float full = Loading()->FullWidth();
  ASSERT_GT(full, 0.0f) << "the bar's width, taken when the screen first woke";
  EXPECT_TRUE(Loading()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(ShownPanel(), -1);
  EXPECT_EQ(width(), 0.0f);
  // 30 steps are half a second. The tolerance of 2% of the width is slightly more than one step's
  // growth, 1/60 or about 1.7%.
  Step(30);
  EXPECT_NEAR(width(), full * 0.5f, full * 0.02f);
  // 61 steps in total, one past the second, so the width must stop at exactly the full value and
  // not overshoot.
  Step(31);
  EXPECT_FLOAT_EQ(width(), full);
  Step(56);  // 1.95 s
  EXPECT_EQ(levelsBuilt, 0);
  EXPECT_TRUE(Loading()->loadSign->IsPlaying());
  // The steps now total 30 + 31 + 56 + 6 = 123, or 2.05 s. With the check at 117 steps this
  // brackets the two-second mark.
  Step(6);
  EXPECT_EQ(levelsBuilt, 1);
  EXPECT_FALSE(Loading()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Loading()->loadSign->IsPlaying());
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::GamePlay));
  EXPECT_TRUE(manager->isBonusMode);
}

// Each start restarts the title's animations instead of adding more; a translated title grows at half speed.
TEST_F(LoadingAndBonusTest, TheBonusTitleRestartsEachTimeInThePlayersLanguage) {
  Loading()->GetGameObject()->SetActive(true);
  Layout();
  // Taken after the layout and before the first StartLoading, which moves the line. A later
  // reading would give the animation's starting place instead.
  const engine::Vector3 rest = Loading()->levelText->Position();
  // Going back to English shows that the German pass leaves nothing behind. It also leaves the
  // English lines on screen for the checks after the loop.
  for (Languages language : {Languages::EN, Languages::DE, Languages::EN}) {
    MultiLanguageControl::Instance()->SetCurrentLanguage(language);
    Loading()->StartLoading({});
    Step();
    const bool english = language == Languages::EN;
    EXPECT_EQ(Loading()->GetGameObject()->GetComponents<ToolScripts::AnimationScript>().size(), 2u);
    EXPECT_EQ(Loading()->bonusTextForeign->GetGameObject()->ActiveSelf(), !english);
    EXPECT_EQ(Loading()->levelText->GetGameObject()->ActiveSelf(), english);
    const ToolScripts::AnimationScript* title = Loading()->TitleAnimation();
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->speedFactor, english ? 2.0f : 1.0f);
    EXPECT_EQ(title->animations.size(), english ? Loading()->bonusLetters.size() : 1u);
    EXPECT_FLOAT_EQ(title->animations.back().delayOnStart, english ? 2.2f : 0.2f);
  }
  const float below = Loading()->levelText->Position().y;
  EXPECT_LT(below, rest.y) << "the second line starts below the view";
  // Five seconds, well past the 2.2 s delay of the last letter, so the letters and the second line
  // have come to rest.
  Step(300);
  for (const auto& letter : Loading()->bonusLetters) EXPECT_FLOAT_EQ(letter->LocalScale().x, 1.0f);
  EXPECT_NEAR(Loading()->levelText->Position().y, rest.y, 0.5f) << "and comes up to where it rests";
}

TEST_F(LoadingAndBonusTest, TheBonusResultOffersRaceAgainOnlyWhileRewardedAdvertsAre) {
  // The result stays open between the passes, so the second finish must refresh a visible screen:
  // the button goes from hidden to shown.
  for (bool ready : {false, true}) {
    bridges.rewardedReady = ready;
    FinishBonusLevel(7);
    ASSERT_TRUE(Result()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ShownPanel(), -1) << "no panel over the result";
    EXPECT_EQ(Result()->goldCount->GetText(), "7");
    EXPECT_EQ(Result()->raceAgainButton->ActiveSelf(), ready);
    EXPECT_TRUE(Result()->doubleRewardButton->ActiveSelf());
  }
}

// The double reward pays once per result, however often it is pressed before the advert ends.
TEST_F(LoadingAndBonusTest, TheDoubleRewardPaysOnce) {
  manager->SetGoldCount(100);
  FinishBonusLevel(7);
  // Holds the advert open, so the second tap arrives before the first has an outcome. Both taps
  // ask for an advert, yet closing pays once: 7 more coins take the gold from 100 to 107 and the
  // level's count from 7 to 14.
  bridges.holdRewarded = true;
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/BonusFinish/Double"));
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/BonusFinish/Double"));
  bridges.CloseRewarded();
  EXPECT_EQ(manager->GoldCount(), 107);
  EXPECT_EQ(CoinManager::instance()->collectedCoinCountInOneLevel, 14);
  EXPECT_EQ(Result()->goldCount->GetText(), "14");
  EXPECT_FALSE(Result()->doubleRewardButton->ActiveSelf());
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"showRewarded", "showRewarded", "LogEvent Money2X"}));
  // The button is hidden by now, so the handler is called directly to check that it refuses by
  // itself.
  Result()->DoubleRewardButtonClicked();
  EXPECT_EQ(bridges.journal.size(), 3u) << "no advert once the result was doubled";
}

TEST_F(LoadingAndBonusTest, AnAdvertNotWatchedChangesNothing) {
  manager->SetGoldCount(100);
  FinishBonusLevel(7);
  bridges.rewardedWatched = false;
  // Both handlers are called directly, so the test doesn't depend on whether the race-again button
  // is on offer.
  Result()->DoubleRewardButtonClicked();
  Result()->RaceAgainButtonClicked();
  EXPECT_EQ(manager->GoldCount(), 100);
  EXPECT_EQ(Result()->goldCount->GetText(), "7");
  EXPECT_TRUE(Result()->doubleRewardButton->ActiveSelf());
  EXPECT_TRUE(Result()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Loading()->GetGameObject()->ActiveSelf());
}

TEST_F(LoadingAndBonusTest, RaceAgainStartsTheBonusLevelAgainAndExitReturnsToTheMenu) {
  // Must be set before the level finishes, since the race-again button's visibility is decided as
  // the result opens and the tap needs the button.
  bridges.rewardedReady = true;
  FinishBonusLevel(3);
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/BonusFinish/RaceAgain"));
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"BonusRewardedButtonClicked", "showRewarded",
                                                       "LogEvent SecondChance", "BonusRewardedButtonCompleted"}));
  EXPECT_FALSE(Result()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Loading()->GetGameObject()->ActiveSelf()) << "the bonus level loads again";

  // Race again closed the result, so a second finish opens it anew for the other way out.
  FinishBonusLevel(3);
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/BonusFinish/Next"));
  EXPECT_FALSE(Result()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::MainMenu));
}

}  // namespace
}  // namespace screens_tests
