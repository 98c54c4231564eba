/*
 * Drives the simulated ad network through loading, showing and closing, with time advanced by
 * stepping frames. Each full-screen ad goes from load to show to close, and its notifications
 * arrive in later frames rather than inside the calls, so the tests step before they read what was
 * heard. The fixture gathers them in one list, which makes the order between several ads
 * checkable. The tests also cover fill rates and banners, which are found as game objects by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/ad_network/SimulatedAdNetwork.h"
#include "support/EngineFixture.h"

namespace packages::ad_network {
namespace {

/// The simulated network on the tick clock; every ad records its notifications in one list.
class SimulatedAdNetworkTest : public testing_support::EngineFixture {
 protected:
  // Replaces all six callbacks of the ad and hands the same ad back, so that creation can be
  // wrapped in place. The name is captured by value because the callbacks run long after this
  // call, and they write to the fixture's list.
  std::shared_ptr<FullScreenAd> Watch(std::shared_ptr<FullScreenAd> ad, const std::string& name) {
    ad->onLoaded = [this, name] { heard.push_back(name + " loaded"); };
    ad->onFailedToLoad = [this, name](const std::string& m) { heard.push_back(name + " failed to load: " + m); };
    ad->onOpening = [this, name] { heard.push_back(name + " opening"); };
    ad->onFailedToShow = [this, name](const std::string& m) { heard.push_back(name + " failed to show: " + m); };
    ad->onUserEarnedReward = [this, name] { heard.push_back(name + " reward"); };
    ad->onClosed = [this, name] { heard.push_back(name + " closed"); };
    return ad;
  }
  void Wait(double seconds) {
    // Whole frames are stepped, so the wait may run slightly over. The small tolerance keeps a
    // rounding error in the clock from costing one more frame.
    const double until = engine::Time::RealtimeSinceStartup() + seconds;
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < until) Step();
  }
  /// Taps the overlay's close button as the player would.
  static void TapCloseButton() {
    engine::GameObject* close = engine::GameObject::Find("Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
  }
  static std::string Status() {
    engine::GameObject* status = engine::GameObject::Find("Status");
    return status != nullptr ? status->GetComponent<engine::Text>()->GetText() : "(none)";
  }

  std::vector<std::string> heard;
};

TEST_F(SimulatedAdNetworkTest, ARewardedAdLoadsAfterTheLatencyCountsDownAndRewardsBeforeTheCloseTap) {
  SimulatedAdNetwork network;
  auto ad = Watch(network.CreateRewardedAd("unit"), "ad");
  ad->Load();
  Wait(0.9);
  EXPECT_TRUE(heard.empty());
  // 0.9 seconds were too few and 1.1 are enough: the default latency lies between the two.
  Wait(0.2);
  EXPECT_EQ(heard, std::vector<std::string>{"ad loaded"});
  EXPECT_TRUE(ad->IsLoaded());

  ad->Show();
  // Showing uses the ad up at once, before any notification has been delivered.
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(network.IsShowing());
  EXPECT_EQ(Status(), "Reward in 5");
  EXPECT_EQ(heard.size(), 1u) << "nothing is told inside the call";
  Wait(2.5);
  // Half of the five seconds is left, and the countdown rounds 2.5 up to 3.
  EXPECT_EQ(Status(), "Reward in 3");
  // Together the waits make 5.1 seconds, just past the countdown. The reward is earned by then,
  // before the close button is tapped.
  Wait(2.6);
  EXPECT_EQ(Status(), "Reward earned");
  TapCloseButton();
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"ad loaded", "ad opening", "ad reward", "ad closed"}));
  EXPECT_FALSE(network.IsShowing());
  // The close is reported one frame before this check; the overlay's objects are looked for only
  // after a further frame.
  Step();
  EXPECT_EQ(engine::GameObject::Find("Close"), nullptr) << "the overlay is gone";
}

TEST_F(SimulatedAdNetworkTest, AnEarlyCloseEarnsNothingAndAnInterstitialNeverRewards) {
  SimulatedAdNetwork network;
  auto rewarded = Watch(network.CreateRewardedAd("r"), "r");
  auto interstitial = Watch(network.CreateInterstitialAd("i"), "i");
  rewarded->Load();
  interstitial->Load();
  Wait(1.1);
  rewarded->Show();
  // One second of the five-second countdown, so closing now must not bring a reward.
  Wait(1);
  network.TapClose();
  Step();
  interstitial->Show();
  // Well beyond a rewarded ad's countdown, to show that waiting earns nothing on an interstitial.
  Wait(10);
  network.TapClose();
  Step();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"r loaded", "i loaded", "r opening", "r closed", "i opening", "i closed"}));
}

TEST_F(SimulatedAdNetworkTest, ShowsThatCannotHappenFailAtTheNextFrame) {
  SimulatedAdNetwork network;
  auto first = Watch(network.CreateRewardedAd("u"), "first");
  auto second = Watch(network.CreateRewardedAd("u"), "second");
  auto unloaded = Watch(network.CreateRewardedAd("u"), "unloaded");
  first->Load();
  second->Load();
  Wait(1.1);
  // Drops the two load notifications so that only the results of the shows are compared.
  heard.clear();
  first->Show();
  second->Show();
  // The first ad is already on screen here, yet the expected reason is that this one is not
  // loaded: that test comes before the one for another ad showing.
  unloaded->Show();
  EXPECT_TRUE(heard.empty());
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"first opening", "second failed to show: Another ad is showing",
                                             "unloaded failed to show: The ad is not loaded"}));
}

TEST_F(SimulatedAdNetworkTest, TheFillRateDecidesHowManyLoadsFindAnAd) {
  struct Case {
    float fillRate;
    int least, most;
  };
  // At a rate of 0.5, 100 independent loads average 50 fills with a standard deviation of 5, so 35
  // to 65 allows three deviations each way. Rates 0 and 1 leave no room for chance.
  for (const Case& c : {Case{0.0f, 0, 0}, Case{1.0f, 100, 100}, Case{0.5f, 35, 65}}) {
    SCOPED_TRACE(c.fillRate);
    SimulatedAdNetwork network({.fillRate = c.fillRate, .loadLatency = 0.5f});
    int filled = 0;
    int empty = 0;
    // Declared after the counters, so the ads and the callbacks that refer to those counters are
    // destroyed first.
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    for (int i = 0; i < 100; ++i) {
      auto ad = network.CreateInterstitialAd("u");
      ad->onLoaded = [&] { ++filled; };
      ad->onFailedToLoad = [&](const std::string& message) {
        EXPECT_EQ(message, "No fill");
        ++empty;
      };
      ad->Load();
      ads.push_back(ad);
    }
    Wait(0.6);
    // Every load must have been answered exactly once, filled or not, before the share of fills
    // means anything.
    EXPECT_EQ(filled + empty, 100);
    EXPECT_GE(filled, c.least);
    EXPECT_LE(filled, c.most);
  }
}

TEST_F(SimulatedAdNetworkTest, ABannerStripShowsAtItsEdgeOnceFilledAndHidesOnRequest) {
  SimulatedAdNetwork network;
  auto banner = network.CreateBanner("b", AdPosition::Bottom);
  banner->Load();
  Wait(1.1);
  engine::GameObject* strip = engine::GameObject::Find("[Simulated banner]");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->ActiveSelf());
  // Hiding only deactivates the strip, so the same pointer can be checked again after showing.
  // After Destroy and a frame the object is gone and has to be looked up by name instead.
  banner->Hide();
  EXPECT_FALSE(strip->ActiveSelf());
  banner->Show();
  EXPECT_TRUE(strip->ActiveSelf());
  banner->Destroy();
  Step();
  EXPECT_EQ(engine::GameObject::Find("[Simulated banner]"), nullptr);

  // A rate of zero makes the load fail for certain, and the failure comes after the same latency.
  SimulatedAdNetwork empty({.fillRate = 0});
  auto failing = empty.CreateBanner("b", AdPosition::Top);
  std::string failure;
  failing->onFailedToLoad = [&](const std::string& message) { failure = message; };
  failing->Load();
  Wait(1.1);
  EXPECT_EQ(failure, "No fill");
}

}  // namespace
}  // namespace packages::ad_network
