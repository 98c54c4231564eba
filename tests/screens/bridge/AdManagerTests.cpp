/*
 * Drives the advert bridge through simulated real time with a fake rewards SDK installed, and
 * checks what reaches the SDK, what lands in the analytics file and when the caller's callback
 * runs. A test moves the clock with RunTo, sets the fake's answer and then calls the bridge; that
 * order matters because the fake settles an advert inside the call unless it is told to hold it.
 * The closing tests destroy the bridge's object and check that both Bridge slots become empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "FakeZentavo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/LogLevel.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/progress/GameKeys.h"
#include "screens/bridge/AdManager.h"
#include "screens/bridge/BridgeProcessState.h"

namespace screens_tests {
namespace {

using Outcome = FakeZentavo::Outcome;

/// An advert bridge created before the first frame, so that its pacing starts at 0 s of real time.
class AdManagerTest : public BridgeFixture {
 protected:
  AdManagerTest() { ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>(); }

  /// Steps to `seconds` of real time since start-up.
  void RunTo(double seconds) { Engine().RunSeconds(seconds - engine::Time::RealtimeSinceStartup()); }

  // Built before the constructor's body runs, so the fake is already installed when the bridge
  // component is added. It is destroyed before the BridgeFixture base, whose destructor then
  // resets the process state with the fake gone.
  FakeZentavo sdk;
  // Not owned here. Tests that destroy its game object must not use the pointer afterwards.
  AdManager* ads = nullptr;
  int closed = 0;
};

TEST_F(AdManagerTest, NoInterstitialReachesTheSdkInTheFirstThirtySecondsOfRealTime) {
  RunTo(29.0);
  ads->showInterstitial([this] { ++closed; });
  EXPECT_EQ(closed, 1) << "a skipped request goes on at once";
  EXPECT_TRUE(sdk.Calls("ShowInterstitial").empty());
  EXPECT_TRUE(Logs().Contains("... but cooldown is not reached"));
  EXPECT_EQ(Reported("appmetrica"), std::vector<std::string>{});
  EXPECT_FALSE(ads->interstitialCloseCallback) << "the skipped request's callback is not kept";

  RunTo(30.0);
  // Keeps the promise pending so the wait can be observed. With the default answer the callback
  // would already have run when showInterstitial returned.
  sdk.interstitialOutcome = Outcome::Hold;
  ads->showInterstitial([this] { ++closed; });
  EXPECT_EQ(sdk.Calls("ShowInterstitial"), std::vector<std::string>{"ShowInterstitial ''"});
  EXPECT_EQ(Reported("appmetrica"), std::vector<std::string>{"interstitial"});
  EXPECT_TRUE(Logs().Contains("Do SHOW ADS"));
  EXPECT_EQ(closed, 1) << "the screen flow waits for the advert";
  sdk.ResolveInterstitial();
  EXPECT_EQ(closed, 2);
}

// The pacing counts from the first bridge's start at 0 s. Had the bridge created at 20 s restarted
// it, the cooldown would last until 50 s and the request at 31 s would be skipped. The second
// request comes only 5 s after the first and still passes, so a shown advert does not start a new
// wait.
TEST_F(AdManagerTest, AfterTheCooldownEveryRequestGoesToTheSdkAndALaterBridgeDoesNotRestartThePacing) {
  RunTo(20.0);
  AdManager* later = engine::GameObject::Create("Later")->AddComponent<AdManager>();
  EXPECT_EQ(AdManager::instance(), ads) << "the first bridge stays the one in use";
  EXPECT_EQ(Bridge<IAdManager>::Get(), ads);

  RunTo(31.0);
  later->showInterstitial([this] { ++closed; });
  RunTo(36.0);
  ads->showInterstitial([this] { ++closed; });
  // The call count is the check that matters, since a skipped request runs its callback too and
  // would leave `closed` at 2 as well.
  EXPECT_EQ(sdk.Calls("ShowInterstitial").size(), 2u);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(AdManager::interstitialCooldown, 30.0f) << "nothing changes the cooldown's step from 0";
}

TEST_F(AdManagerTest, TheCloseCallbackRunsExactlyOnceOnEveryPathAndMayBeEmpty) {
  struct Case {
    const char* name;
    double at;
    Outcome outcome;
    bool sdkInstalled;
  };
  // The times must rise, because RunTo steps by the difference from the present time. The case
  // without the SDK must stay last, as nothing installs the fake again.
  const Case cases[] = {
      {"skipped by the cooldown", 10.0, Outcome::Resolve, true},
      {"shown and closed", 40.0, Outcome::Resolve, true},
      {"refused by the SDK", 50.0, Outcome::Reject, true},
      {"no SDK running", 60.0, Outcome::Resolve, false},
  };
  for (const Case& c : cases) {
    RunTo(c.at);
    sdk.interstitialOutcome = c.outcome;
    if (!c.sdkInstalled) ZentavoSDK::ZentavoFacade::Uninstall(&sdk);
    closed = 0;
    ads->showInterstitial([this] { ++closed; });
    // Gives a delayed second run the chance to show, so a count of 1 means exactly once and not
    // just at least once.
    Engine().RunFrames(3);
    EXPECT_EQ(closed, 1) << c.name;
    ads->showInterstitial({});  // without a callback: nothing to run, nothing breaks
    // Also shows that the request without a callback does not run the previous request's callback
    // again.
    EXPECT_EQ(closed, 1) << c.name;
  }
}

TEST_F(AdManagerTest, ARewardedAdvertPaysAndReportsOnlyWhenWatchedThrough) {
  int rewarded = 0;
  // An empty result leaves the promise pending until the test settles it. Each request replaces
  // the promise the fake holds, so one advert has to be settled before the next is asked for.
  sdk.rewardedResult.reset();
  ads->showRewarded([&] { ++rewarded; });
  EXPECT_EQ(sdk.Calls("ShowRewardedAd"), std::vector<std::string>{"ShowRewardedAd '' false"});
  EXPECT_TRUE(Logs().Contains("************ SHOWING REWARDED*************"));
  sdk.SettleRewarded(false);  // cancelled
  EXPECT_EQ(rewarded, 0);
  EXPECT_TRUE(Reported("appmetrica").empty());
  EXPECT_TRUE(sdk.Calls("IncrementQuest").empty());

  ads->showRewarded([&] { ++rewarded; });
  sdk.SettleRewarded(true);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(Reported("appmetrica"), std::vector<std::string>{"ad_reward_zentavo"});
  EXPECT_EQ(sdk.Calls("IncrementQuest"), std::vector<std::string>{"IncrementQuest grad_additional_reward 1"});

  ZentavoSDK::ZentavoFacade::Uninstall(&sdk);
  ads->showRewarded([&] { ++rewarded; });
  EXPECT_EQ(rewarded, 1) << "without the SDK no advert pays";
}

TEST_F(AdManagerTest, RewardedReadinessIsTheStoredNoAdsFlag) {
  // The fake answers ready throughout, so the change from false to true below comes from the
  // stored flag alone.
  sdk.rewardedReady = true;
  EXPECT_FALSE(ads->isRewardedReady()) << "a new installation has no no-ads flag";
  engine::PlayerPrefs::SetInt(GameKeys::noAds, 1);
  EXPECT_TRUE(ads->isRewardedReady());
}

TEST_F(AdManagerTest, WhileItLivesTheBridgeCarriesTheRaceAdvertsAndGameEvents) {
  ASSERT_EQ(Bridge<IAdManager>::Get(), ads);
  ASSERT_NE(Bridge<IMyBrickly>::Get(), nullptr);
  Bridge<IMyBrickly>::Get()->LogEvent(IMyBrickly::Event::Win, "");
  Bridge<IMyBrickly>::Get()->LogEvent(IMyBrickly::Event::Lose, "");
  // The extra parentheses stop the macro from splitting the braced list at its comma.
  EXPECT_EQ(Reported("appmetrica"), (std::vector<std::string>{"win", "lose"}));

  engine::Object::Destroy(ads->GetGameObject());
  Engine().RunFrames(1);
  EXPECT_EQ(Bridge<IAdManager>::Get(), nullptr);
  EXPECT_EQ(Bridge<IMyBrickly>::Get(), nullptr);
}

// A game session's end resets the process state before its engine tears the scene down; the advert object destroyed
// then must still take its bridges with it, or the next session's store reads a destroyed object.
TEST_F(AdManagerTest, TheBridgesGoWithTheObjectAfterTheProcessStateWasReset) {
  ResetBridgeProcessState();
  // Checked between the reset and the destruction, so that the empty slots below can be put down
  // to the destruction alone.
  ASSERT_EQ(Bridge<IAdManager>::Get(), ads) << "the reset leaves the live object installed";
  engine::Object::Destroy(ads->GetGameObject());
  Engine().RunFrames(1);
  EXPECT_EQ(Bridge<IAdManager>::Get(), nullptr);
  EXPECT_EQ(Bridge<IMyBrickly>::Get(), nullptr);
}

}  // namespace
}  // namespace screens_tests
