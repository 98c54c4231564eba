/*
 * Checks what follows when the player picks an action on the finish screen: panels, adverts, the
 * rating prompt and the new-map popup. Each test passes a choice to the manager of the race scene,
 * or leaves the bonus finish panel, and then reads the fakes' journal, the log or stored
 * preferences. The constructor loads fifteen levels, holds matchmaking and empties the journal
 * last, so start-up calls do not mix with those under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;

class RaceFlowFinishChoiceTest : public RaceFlowFixture {
 protected:
  RaceFlowFinishChoiceTest() {
    UseLevels(15);
    manager->LoadingFinished();
    // With matchmaking held, a choice that leads to another race stops at ShowPanel 2; otherwise
    // the fake would end the search at once and the race would add its own panels to the journal.
    bridges.holdMatchmaking = true;
    bridges.journal.clear();
  }
};

TEST_F(RaceFlowFinishChoiceTest, ChoicesAndTheirAdverts) {
  struct Case {
    UserActionOnFinish action;
    std::vector<std::string> journal;
  };
  const std::vector<Case> cases = {
      {UserActionOnFinish::TryAgain, {"ShowPanel 2"}},
      {UserActionOnFinish::Exit, {"showInterstitial", "ShowPanel 0"}},
      {UserActionOnFinish::NextLevel, {"showInterstitial", "ShowPanel 2"}},
      {UserActionOnFinish::CompleteSeason, {"showInterstitial", "ShowPanel 2", "ShowPanel 0"}},
      {UserActionOnFinish::Nothing, {}},
  };
  for (const Case& c : cases) {
    // The manager and its journal serve the whole table, so old entries must go before each row;
    // the Nothing row depends on this to show that no bridge is called.
    bridges.journal.clear();
    manager->SetUserActionOnFinish(c.action);
    EXPECT_EQ(bridges.journal, c.journal) << static_cast<int>(c.action);
    EXPECT_EQ(manager->UserActionOnFinish(), c.action);
  }
}

TEST_F(RaceFlowFinishChoiceTest, ListenersHearTheChoiceBeforeItIsStored) {
  std::vector<std::string> heard;
  int target = 0;
  // The address of target is only the listener's key; the same address removes it below.
  manager->setPlayerAction.AddListener(&target, [&](UserActionOnFinish action) {
    heard.push_back(std::to_string(static_cast<int>(action)) + " stored " +
                    std::to_string(static_cast<int>(manager->UserActionOnFinish())));
  });
  manager->SetUserActionOnFinish(UserActionOnFinish::Exit);
  // Exit has the value 2, while the choice read back inside the callback is still the initial 0.
  EXPECT_EQ(heard, std::vector<std::string>{"2 stored 0"});
  EXPECT_TRUE(manager->setPlayerAction.RemoveListener(&target));
  manager->SetUserActionOnFinish(UserActionOnFinish::TryAgain);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(RaceFlowFinishChoiceTest, AdvertCallbackGoesOnWhenTheAdvertCloses) {
  bridges.holdAdverts = true;
  manager->SetUserActionOnFinish(UserActionOnFinish::NextLevel);
  EXPECT_EQ(bridges.journal, std::vector<std::string>{"showInterstitial"});
  bridges.CloseAdvert();
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"showInterstitial", "ShowPanel 2"}));
}

TEST_F(RaceFlowFinishChoiceTest, RateUsIsAskedOnceFromSeasonThreeWhileInterstitialsAreAvailable) {
  struct Round {
    int season;
    bool available;
    bool asks;
  };
  const std::vector<Round> rounds = {
      {2, true, false},   // too early
      {3, false, false},  // interstitials unavailable
      {3, true, true},
      {4, true, false},  // at most once per installation
  };
  // The rows build on each other: the third one asks, and that is why the fourth, with adverts
  // available and a later season, does not.
  for (const Round& s : rounds) {
    SeasonManager::SetCurrentSeason(s.season);
    bridges.interstitialAvailable = s.available;
    bridges.journal.clear();
    manager->SetUserActionOnFinish(UserActionOnFinish::CompleteSeason);
    EXPECT_EQ(bridges.Calls("ShowRateUsWindow").size(), s.asks ? 1u : 0u) << s.season << " " << s.available;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("RateUsShown"), 1);
}

TEST_F(RaceFlowFinishChoiceTest, CompletingASeasonDecidesTheNewMapPopup) {
  SeasonManager::SetCurrentSeason(2);
  manager->SetUserActionOnFinish(UserActionOnFinish::CompleteSeason);
  EXPECT_TRUE(manager->showMapPopup);
  EXPECT_TRUE(Logs().Contains("complete season: 2 --- False"));
  // A season is a bonus season when (season − 1) mod frequency is 0: at frequency 2, season 3
  // gives 2 mod 2 = 0, while season 2 gives 1.
  SeasonManager::SetCurrentSeason(3);
  manager->SetUserActionOnFinish(UserActionOnFinish::CompleteSeason);
  EXPECT_FALSE(manager->showMapPopup) << "the new season opens with a bonus level";
  EXPECT_TRUE(Logs().Contains("complete season: 3 --- True"));
  SeasonManager::SetCurrentSeason(16);
  manager->SetUserActionOnFinish(UserActionOnFinish::CompleteSeason);
  EXPECT_FALSE(manager->showMapPopup) << "past the last map of the order";
  FirebaseController::RandomMap = true;
  // Season 4 is neither a bonus season nor past the fifteen maps, so the random-map switch alone
  // keeps the popup away.
  SeasonManager::SetCurrentSeason(4);
  manager->SetUserActionOnFinish(UserActionOnFinish::CompleteSeason);
  EXPECT_FALSE(manager->showMapPopup);
}

TEST_F(RaceFlowFinishChoiceTest, LeavingTheBonusFinishPanel) {
  SeasonManager::SetCurrentSeason(2);
  // Raised first so that its clearing can be seen; left set, it would override the rule of one
  // bonus level per season.
  manager->restartBonusLevel = true;
  manager->ExitOnBonus();
  EXPECT_FALSE(manager->restartBonusLevel);
  EXPECT_TRUE(manager->showMapPopup);
  EXPECT_FALSE(bridges.bonusFinishPanel->ActiveSelf());
  EXPECT_EQ(bridges.journal, std::vector<std::string>{"ShowPanel 0"});
}

}  // namespace
}  // namespace race_tests
