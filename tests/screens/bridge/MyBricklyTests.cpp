/*
 * Calls the static event and advert functions directly and compares what the fake SDK recorded
 * with what the analytics file holds. No framework application runs at the start of a test. The
 * banner and the interstitials wait for StartApp, while event reports and rewarded adverts work
 * without it. StartApp is ready when it returns, so no frames are stepped here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "FakeZentavo.h"
#include "screens/bridge/MyBrickly.h"

namespace screens_tests {
namespace {

using Event = MyBrickly::Event;

class MyBricklyTest : public BridgeFixture {
 protected:
  FakeZentavo sdk;
};

TEST_F(MyBricklyTest, EachEventIsReportedUnderItsNameAndLogged) {
  struct Case {
    Event event;
    const char* argument;
    const char* reported;
  };
  // The argument counts for ClickToGame, where "store" becomes the end of "click_to_game_store".
  // The Win row passes one as well, to show that it is dropped.
  const Case cases[] = {
      {Event::AdReward, "", "ad_reward_zentavo"},
      {Event::Buy, "", "buy"},
      {Event::BuyUpgrade, "", "buy_upgrade"},
      {Event::Lose, "", "lose"},
      {Event::Win, "ignored", "win"},
      {Event::SecondChance, "", "second_chance"},
      {Event::Money2X, "", "money_x2"},
      {Event::Interstitial, "", "interstitial"},
      {Event::ClickToBanner, "", "click_to_banner"},
      {Event::ClickToGame, "store", "click_to_game_store"},
      {Event::GetMoreMoneyForAds, "", "e_GetMoreMoneyForAds"},
      {Event::TryAgainForAds, "", "e_TryAgainForAds"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    MyBrickly::LogEventSilent(c.event, c.argument);
    expected.push_back(c.reported);
    EXPECT_TRUE(Logs().Contains(std::string("[MyBrickly Logger]: Logged event - ") + c.reported)) << c.reported;
  }
  // Compares the whole list, so the order is checked too, and an additional report would fail the
  // test.
  EXPECT_EQ(Reported("appmetrica"), expected);
  EXPECT_TRUE(sdk.Calls("IncrementQuest").empty()) << "a silent report advances no quest";
}

TEST_F(MyBricklyTest, OnlyARewardedAdvertsEventAdvancesTheQuest) {
  MyBrickly::LogEvent(Event::AdReward, "");
  MyBrickly::LogEvent(Event::Win, "");
  // Two events but one quest step: LogEvent reports both, and AdReward alone adds the increment of
  // 1.
  EXPECT_EQ(sdk.Calls("IncrementQuest"), std::vector<std::string>{"IncrementQuest grad_additional_reward 1"});
  EXPECT_EQ(Reported("appmetrica"), (std::vector<std::string>{"ad_reward_zentavo", "win"}));
}

TEST_F(MyBricklyTest, InitShowsTheBannerOnceWhenTheFrameworkIsReady) {
  MyBrickly::Init();
  EXPECT_TRUE(MyBrickly::Initialized());
  EXPECT_TRUE(sdk.Calls("SetBannerShown").empty()) << "the banner waits for the framework's modules";
  StartApp();
  // The banner has been shown by now, so this second Init must not add another call to the list.
  MyBrickly::Init();
  EXPECT_EQ(sdk.Calls("SetBannerShown"), std::vector<std::string>{"SetBannerShown true"});
}

TEST_F(MyBricklyTest, AdvertsReadyOnlyOnceTheFrameworkHasStarted) {
  // The fake says ready from the outset, so these refusals come from the missing application. Once
  // it runs, the SDK's own answer decides, as the last check shows.
  EXPECT_FALSE(MyBrickly::AdIntersitialReady());
  EXPECT_FALSE(MyBrickly::AdRewardedReady());
  StartApp();
  EXPECT_TRUE(MyBrickly::AdIntersitialReady());
  EXPECT_TRUE(MyBrickly::AdRewardedReady());
  sdk.interstitialReady = false;
  EXPECT_FALSE(MyBrickly::AdIntersitialReady());
}

TEST_F(MyBricklyTest, ARewardedAdvertReportsItsRewardAndTheCallersEvent) {
  std::vector<bool> outcomes;
  MyBrickly::ShowRewardedAds(
      true, [&](bool success) { outcomes.push_back(success); }, "shop", Event::Money2X);
  // Set before the second request because the fake settles it inside the call. That request fails,
  // so its callback gets false and it adds neither the reward event nor Money2X to the report.
  sdk.rewardedResult = false;
  MyBrickly::ShowRewardedAds(
      false, [&](bool success) { outcomes.push_back(success); }, "", Event::Money2X);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
  EXPECT_EQ(sdk.Calls("ShowRewardedAd"),
            (std::vector<std::string>{"ShowRewardedAd 'shop' true", "ShowRewardedAd '' false"}));
  EXPECT_EQ(Reported("appmetrica"), (std::vector<std::string>{"ad_reward_zentavo", "money_x2"}));
}

TEST_F(MyBricklyTest, AnInterstitialIsAskedForOnlyWhenOneIsReady) {
  bool settled = false;
  // No advert is asked for, yet the returned promise must still settle, or a caller waiting for it
  // would never go on.
  MyBrickly::ShowInterstitialAds()->Always([&] { settled = true; });
  EXPECT_TRUE(settled) << "before the framework has started the answer is at once";
  EXPECT_TRUE(sdk.Calls("ShowInterstitial").empty());

  StartApp();
  MyBrickly::ShowInterstitialAds();
  // The request goes out through the refused-rewarded call and not through plain ShowInterstitial.
  EXPECT_EQ(sdk.Calls("ShowInterstitial"), std::vector<std::string>{"ShowInterstitialAfterRewardedAdRefused ''"});
  EXPECT_EQ(Reported("appmetrica"), std::vector<std::string>{"interstitial"});
}

}  // namespace
}  // namespace screens_tests
