/*
 * Drives the ads module against a scripted network, with frames stepped by hand, to check its
 * caching, retries, results and events. Start builds a module, subscribes to its events and calls
 * Init; the test then makes the network's ads load, fail, pay out or close and steps frames to see
 * when the outcome arrives. Many outcomes are delivered some frames later, so the tests often
 * check a promise just before and just after a Step. Events land in one list of strings, which
 * makes their order part of what is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedAdNetwork.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Promise.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/ads/AdmobAdsManager.h"
#include "support/EngineFixture.h"

namespace ads_tests {
namespace {

using Corvane::Ads::AdmobAdsManager;
using Corvane::Ads::AdmobConfig;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;
using Corvane::Core::RewardedShowResult;
using packages::ad_network::AdPosition;

/// The ads module over a scripted network on the tick clock, with the shipped default settings; it records the
/// events it raises in order.
class AdmobAdsManagerTest : public testing_support::EngineFixture {
 protected:
  // The dispatcher is static and shared between tests, so it is reset before use. The timer is a
  // component on a game object, and stepping frames is what drives it.
  AdmobAdsManagerTest() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
  }
  ~AdmobAdsManagerTest() override {
    // The module goes first, while the dispatcher, the timer and the network it was given are
    // still there.
    ads.reset();
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// A new module over a network that has made nothing yet.
  void Start() {
    // The old module is destroyed before the lists are cleared, so it can neither use ads that are
    // gone nor add events to the new run. `network.initializations` is not reset and keeps
    // counting over several Starts.
    ads.reset();
    network.rewarded.clear();
    network.interstitials.clear();
    network.banners.clear();
    events.clear();
    requests = 0;
    ads = std::make_unique<AdmobAdsManager>(network, config, timer);
    // The handlers are attached before Init, because Init requests the first rewarded ad at once
    // and that notice would otherwise be missed.
    auto& m = *ads;
    m.OnRewardedAttemptToShow().Subscribe([this](const std::string& p) { events.push_back("attempt " + p); });
    m.OnRewardedShowStarted().Subscribe([this](const std::string& p) { events.push_back("started " + p); });
    m.OnRewardedClosed().Subscribe([this](const std::string& p) { events.push_back("closed " + p); });
    m.OnRewardedSuccessfully().Subscribe([this](const std::string& p) { events.push_back("rewarded " + p); });
    // Requests are counted apart from `events`, so background loads don't disturb the expected
    // order of the other events.
    m.OnRewardedAdRequested().Subscribe([this] { ++requests; });
    m.OnRewardedAdLoaded().Subscribe([this] { events.push_back("loaded"); });
    m.OnRewardedAdLoadingFailed().Subscribe([this] { events.push_back("load failed"); });
    m.OnRewardedError().Subscribe([this](const Corvane::Core::RewardedAdErrorArgs& e) {
      events.push_back("error " + e.placementId + " " + e.errorType + " " + e.errorMessage);
    });
    m.OnInterstitialWatched().Subscribe([this] { events.push_back("interstitial watched"); });
    init = m.Init();
  }
  /// Starts with one rewarded ad loaded and the loaded event delivered.
  void StartWithRewardedAd() {
    // Finishing the first load also starts the second one. Afterwards `rewarded[0]` is ready and
    // `rewarded[1]` is still loading, which is the ad LastRewarded then refers to.
    Start();
    network.LastRewarded().FinishLoad();
    // The loaded event comes a frame after the load, so it has to be stepped out before the list
    // is cleared; otherwise it would appear among the test's own events.
    Step();
    events.clear();
  }
  /// Runs frames for `seconds` of real time.
  void Wait(double seconds) {
    // The small tolerance in the loop keeps rounding in the summed frame times from adding one
    // frame too many, which matters to tests that stop just short of a retry.
    const double until = engine::Time::RealtimeSinceStartup() + seconds;
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < until) Step();
  }
  // Meant for a settled promise. A pending one gives the value-initialized result, and its handler
  // would keep a reference to a local that is gone, so tests check the state first where the
  // timing matters.
  static RewardedShowResult ResultOf(const Ref<Corvane::Core::IPromise<RewardedShowResult>>& promise) {
    RewardedShowResult result{};
    promise->Done([&](const RewardedShowResult& value) { result = value; });
    return result;
  }

  ScriptedAdNetwork network;
  // Shared with the module, so settings are normally changed before Start. Members declared above
  // `ads` outlive it.
  std::shared_ptr<AdmobConfig> config = std::make_shared<AdmobConfig>();
  Corvane::Core::CoroutineTimer* timer = nullptr;
  std::unique_ptr<AdmobAdsManager> ads;
  Ref<Corvane::Core::IPromise<>> init;
  std::vector<std::string> events;
  int requests = 0;
};

// Neither load has finished when Init's promise is already resolved, so a slow or failing network
// cannot hold up the start. Banners are different: none is made until one is asked to show.
TEST_F(AdmobAdsManagerTest, StartsTheNetworkAndOneLoadOfEachKindWithoutWaitingForThem) {
  Start();
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(network.initializations, 1);
  ASSERT_EQ(network.rewarded.size(), 1u);
  ASSERT_EQ(network.interstitials.size(), 1u);
  EXPECT_TRUE(network.rewarded[0]->loading);
  EXPECT_EQ(network.rewarded[0]->unitId, "ca-app-pub-3940256099942544/5224354917") << "the test units by default";
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(network.banners.empty());
}

TEST_F(AdmobAdsManagerTest, TheRewardedCacheFillsOneLoadAtATimeUpToItsSize) {
  Start();
  // LastRewarded means another ad on each pass, because finishing one load starts the next. The
  // third pass fills the cache and starts nothing, which leaves three ads made and three ready.
  for (int i = 0; i < 3; ++i) network.LastRewarded().FinishLoad();
  EXPECT_EQ(ads->ReadyRewardedCount(), 3u);
  EXPECT_EQ(network.rewarded.size(), 3u) << "no fourth load while three ads are ready";
  EXPECT_TRUE(ads->IsRewardedReady());
  EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 0) << "the loaded event waits for the timer";
  Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), 3);
}

// With nothing cached the answer comes within the call, without a frame. There is an attempt but
// no start, and the request count goes from 1 to 2 because the show itself starts a load ahead of
// the timed retry.
TEST_F(AdmobAdsManagerTest, WithAnEmptyCacheAShowIsNotReadyAtOnceAndStartsALoad) {
  Start();
  network.LastRewarded().FailLoad("no fill");
  events.clear();
  auto shown = ads->ShowRewarded("wheel");
  EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(ResultOf(shown), RewardedShowResult::NotReady);
  EXPECT_EQ(events, std::vector<std::string>{"attempt wheel"});
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(network.rewarded.size(), 2u);
}

// How a shown rewarded ad ends: what the network reports, the result and the frame it comes in, and the events.
TEST_F(AdmobAdsManagerTest, AShownRewardedAdResolvesOnTheMainThreadByHowItEnded) {
  // `frames` is the number of Steps after `play` until the promise resolves; `events` holds what
  // is raised after the show has started.
  struct Case {
    const char* name;
    void (*play)(ScriptedAd&);
    int frames;
    RewardedShowResult result;
    std::vector<std::string> events;
  };
  // A close settles after two frames and a failed show after one. An earned reward outweighs a
  // later failure, so the last row still ends in Success although the error event is raised. In
  // the third row the extra Close adds no second "closed".
  const Case cases[] = {
      {"reward then close",
       [](ScriptedAd& ad) { ad.EarnReward(), ad.Close(); },
       2,
       RewardedShowResult::Success,
       {"closed p", "rewarded p"}},
      {"close without reward", [](ScriptedAd& ad) { ad.Close(); }, 2, RewardedShowResult::Canceled, {"closed p"}},
      {"failed show, then close",
       [](ScriptedAd& ad) { ad.FailShow("busy"), ad.Close(); },
       1,
       RewardedShowResult::Error,
       {"error p failed_showing busy", "closed p"}},
      {"reward, then failed show",
       [](ScriptedAd& ad) { ad.EarnReward(), ad.FailShow("busy"); },
       1,
       RewardedShowResult::Success,
       {"error p failed_showing busy", "closed p", "rewarded p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithRewardedAd();
    // Holding the ad here keeps it alive while `play` acts on it, whatever the module does with
    // its own reference.
    std::shared_ptr<ScriptedAd> ad = network.rewarded[0];
    auto shown = ads->ShowRewarded("p");
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt p", "started p"}));
    events.clear();
    c.play(*ad);
    // Runs all but the last of the expected frames: one Step when `frames` is 2, none when it is
    // 1. The promise must still be pending there and resolved after the single Step that follows.
    for (int frame = 1; frame < c.frames; ++frame) Step();
    EXPECT_EQ(shown->CurrentState(), PromiseState::Pending) << "one frame early";
    Step();
    ASSERT_EQ(shown->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ResultOf(shown), c.result);
    // Three more frames give a late notification the chance to raise a duplicate event, which the
    // full comparison would catch.
    Step(3);
    EXPECT_EQ(events, c.events) << "resolved once, later notifications find no show";
    events.clear();
  }
}

// Unlike with an empty cache, the refusal is not immediate here: the promise is pending at first
// and turns NotReady after a Step. The ad itself must not be shown.
TEST_F(AdmobAdsManagerTest, ACachedAdThatIsNoLongerLoadedResolvesNotReadyAFrameLater) {
  StartWithRewardedAd();
  network.rewarded[0]->loaded = false;  // expired in the cache
  auto shown = ads->ShowRewarded("p");
  EXPECT_EQ(shown->CurrentState(), PromiseState::Pending);
  EXPECT_EQ(network.rewarded[0]->shows, 0);
  Step();
  EXPECT_EQ(ResultOf(shown), RewardedShowResult::NotReady);
}

// The exception must not escape ShowRewarded; the caller sees it only as an Error result.
TEST_F(AdmobAdsManagerTest, AShowThatThrowsResolvesError) {
  StartWithRewardedAd();
  network.rewarded[0]->throwOnShow = true;
  auto shown = ads->ShowRewarded("p");
  Step();
  EXPECT_EQ(ResultOf(shown), RewardedShowResult::Error);
}

TEST_F(AdmobAdsManagerTest, ASecondShowWhileOneIsPendingIsRefusedAndTheFirstKeepsItsPromise) {
  StartWithRewardedAd();
  network.LastRewarded().FinishLoad();  // a second ad ready, so the refusal is not for want of one
  Step();
  events.clear();
  auto first = ads->ShowRewarded("first");
  auto second = ads->ShowRewarded("second");
  // The refusal is already there without a Step. The second call also leaves no attempt in the
  // events and does not use up the second ad.
  EXPECT_EQ(ResultOf(second), RewardedShowResult::Error);
  EXPECT_EQ(events, (std::vector<std::string>{"attempt first", "started first"}));
  network.rewarded[0]->EarnReward();
  network.rewarded[0]->Close();
  // Two frames, as for any reward followed by a close. Only then is the way free for the next
  // show, which takes the second ad.
  Step(2);
  EXPECT_EQ(ResultOf(first), RewardedShowResult::Success);
  EXPECT_EQ(network.rewarded[1]->shows, 0);
  auto next = ads->ShowRewarded("next");
  EXPECT_EQ(next->CurrentState(), PromiseState::Pending) << "the next show may start once the first settled";
  EXPECT_EQ(network.rewarded[1]->shows, 1);
}

// Both kinds of ad use the same delay. Nothing is retried after 4.9 seconds, and by 5.1 seconds
// each has made one new ad.
TEST_F(AdmobAdsManagerTest, AFailedLoadIsRetriedAfterFiveSecondsOfRealTime) {
  Start();
  engine::Time::SetTimeScale(0);  // the retry waits for real time, not game time
  network.LastRewarded().FailLoad("no fill");
  network.interstitials[0]->FailLoad("no fill");
  // The two spaces after "error" surround an empty placement id, since a failed load belongs to no
  // placement. The failed interstitial adds nothing to the list.
  EXPECT_EQ(events, (std::vector<std::string>{"error  failed_to_load no fill", "load failed"}));
  Wait(4.9);
  EXPECT_EQ(network.rewarded.size(), 1u);
  EXPECT_EQ(network.interstitials.size(), 1u);
  Wait(0.2);
  EXPECT_EQ(network.rewarded.size(), 2u);
  EXPECT_EQ(network.interstitials.size(), 2u);
  EXPECT_TRUE(network.rewarded[1]->loading);
  // The time scale is static state, so it is put back to normal.
  engine::Time::SetTimeScale(1);
}

TEST_F(AdmobAdsManagerTest, AnInterstitialResolvesAFrameAfterItClosed) {
  Start();
  // With no interstitial loaded the promise is rejected at once, whereas a rewarded show reports
  // the same situation as a NotReady result. Callers of the two need different handling.
  EXPECT_EQ(ads->ShowInterstitial("i")->CurrentState(), PromiseState::Rejected);
  network.interstitials[0]->FinishLoad();
  EXPECT_EQ(network.interstitials.size(), 1u) << "a load does not start the next";
  EXPECT_TRUE(ads->IsInterstitialReady());
  auto shown = ads->ShowInterstitial("i");
  EXPECT_EQ(network.interstitials[0]->shows, 1);
  // Interstitials are not stockpiled like rewarded ads: one is kept, and its replacement starts
  // loading when it is shown, before it is closed.
  EXPECT_EQ(network.interstitials.size(), 2u) << "a show does";
  network.interstitials[0]->Close();
  EXPECT_EQ(shown->CurrentState(), PromiseState::Pending);
  Step();
  EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(events.back(), "interstitial watched");
}

TEST_F(AdmobAdsManagerTest, AnInterstitialThatIsNoLongerLoadedIsNotReady) {
  Start();
  network.interstitials[0]->FinishLoad();
  // The module still holds this ad, but the network no longer counts it as loaded, so the show has
  // to check the ad itself and not just that one is cached.
  network.interstitials[0]->loaded = false;
  std::string message;
  // The message is read without running a frame, so the rejection has to happen inside the call.
  ads->ShowInterstitial("i")->Catch(
      [&](const Corvane::Core::Error& error) { message = Corvane::Core::ErrorMessage(error); });
  EXPECT_EQ(message, "Interstitial not ready");
  EXPECT_TRUE(Logs().Contains("interstitial not yet loaded!"));
}

// The check falls on both sides of the delay: nothing new at 2.9 seconds, a second banner by 3.1.
// The replacement fails in turn to show that the retry repeats and is not a single attempt.
TEST_F(AdmobAdsManagerTest, ABannerThatFailsToLoadIsMadeAgainEveryThreeSeconds) {
  config->showBanner = true;
  Start();
  ads->SetBannerShown(true);
  ASSERT_EQ(network.banners.size(), 1u);
  EXPECT_EQ(network.banners[0]->position, AdPosition::Bottom) << "the test units sit at the bottom";
  network.banners[0]->FailLoad();
  Wait(2.9);
  EXPECT_EQ(network.banners.size(), 1u);
  Wait(0.2);
  ASSERT_EQ(network.banners.size(), 2u);
  // The failed banner is destroyed when it is replaced, so two are never left in place together.
  EXPECT_TRUE(network.banners[0]->destroyed);
  network.banners[1]->FailLoad();
  Wait(3.1);
  EXPECT_EQ(network.banners.size(), 3u);
  // Hiding keeps the banner object, which is why showing again needs no new load.
  ads->SetBannerShown(false);
  EXPECT_FALSE(network.banners[2]->shown);
  ads->SetBannerShown(true);
  EXPECT_TRUE(network.banners[2]->shown);
  EXPECT_EQ(network.banners.size(), 3u) << "an existing banner is shown again, not made anew";
}

TEST_F(AdmobAdsManagerTest, TheBannerSettingsDecideWhetherAndWhereABannerShows) {
  struct Case {
    bool showBanner;
    bool useTestAds;
    Corvane::Core::AdBannerPosition position;
    std::size_t banners;
    AdPosition where;
  };
  // In the first row no banner is made, so its `where` is never compared. The value 7 stands for a
  // position that is neither Top nor Bottom and falls back to Bottom. The last row shows that test
  // ads ignore the configured Top.
  const Case cases[] = {
      {false, true, Corvane::Core::AdBannerPosition::Top, 0, AdPosition::Top},
      {true, false, Corvane::Core::AdBannerPosition::Top, 1, AdPosition::Top},
      {true, false, Corvane::Core::AdBannerPosition::Bottom, 1, AdPosition::Bottom},
      {true, false, static_cast<Corvane::Core::AdBannerPosition>(7), 1, AdPosition::Bottom},
      {true, true, Corvane::Core::AdBannerPosition::Top, 1, AdPosition::Bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showBanner << c.useTestAds << static_cast<int>(c.position));
    network.banners.clear();
    // A new configuration for each row keeps settings from the row before out of this one. It is
    // filled in before Start passes it to the module.
    config = std::make_shared<AdmobConfig>();
    config->showBanner = c.showBanner;
    config->useTestAds = c.useTestAds;
    config->androidConfig.bannerUnitId = "own-banner";
    config->androidConfig.bannerPosition = c.position;
    Start();
    ads->SetBannerShown(true);
    // BannerShown reports what was asked for, so it is true even in the row where banners are
    // disabled; IsBannerEnabled reports the setting.
    EXPECT_TRUE(ads->BannerShown().Value());
    EXPECT_EQ(ads->IsBannerEnabled(), c.showBanner);
    ASSERT_EQ(network.banners.size(), c.banners);
    if (c.banners == 0) continue;
    EXPECT_EQ(network.banners[0]->position, c.where);
    EXPECT_EQ(network.banners[0]->unitId, c.useTestAds ? "ca-app-pub-3940256099942544/6300978111" : "own-banner");
  }
}

TEST_F(AdmobAdsManagerTest, WithoutAWindowManagerTheLoadingWindowShowIsAPlainShow) {
  StartWithRewardedAd();
  // Starts as true so that a handler that never runs fails the test: only a delivered false can
  // satisfy the last expectation.
  bool rewarded = true;
  ads->ShowRewardedWithLoadingWindow("p")->Done([&](const bool& value) { rewarded = value; });
  EXPECT_TRUE(
      Logs().Contains("Cannot show rewarded with loading window. IWindowsManager or AdLoadingWindow not found"));
  network.rewarded[0]->Close();
  Step(2);
  EXPECT_FALSE(rewarded) << "closed without the reward";
}

TEST_F(AdmobAdsManagerTest, InTheEditorARewardedShowSucceedsAtOnceWithoutTheNetwork) {
  // Set before Start, because Init already has to leave the network alone in the editor.
  Platform().SetIsEditor(true);
  Start();
  EXPECT_EQ(network.initializations, 0);
  EXPECT_TRUE(ads->IsRewardedReady());
  // The result is there without a frame and without any ad having been loaded. The events go from
  // the attempt straight to the reward, with no start or close between them.
  EXPECT_EQ(ResultOf(ads->ShowRewarded("p")), RewardedShowResult::Success);
  EXPECT_EQ(events, (std::vector<std::string>{"attempt p", "rewarded p"}));
}

}  // namespace
}  // namespace ads_tests
