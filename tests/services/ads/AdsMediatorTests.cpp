/*
 * Checks how `AdsMediator` creates the ad networks named in its configuration and presents them as
 * one ads manager. `Start` builds and initialises a mediator over the fake app, which decides
 * whether each network is made, fails or stays pending. A test then sets readiness on the fakes
 * and reads which of them got a request, or raises their events and watches the mediator's.
 * Modules meant to exist at once must be provided before `Start`, because `Init` already asks for
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsFakes.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsMediatorConfig.h"
#include "support/EngineFixture.h"

namespace ads_tests {
namespace {

using Corvane::Ads::AdsMediator;
using Corvane::Ads::AdsMediatorConfig;
using Corvane::Core::PromiseState;

// Owns the app and both fakes. Tests keep the mediator in a local variable, so it is destroyed
// before the modules it points to.
class AdsMediatorTest : public testing_support::EngineFixture {
 protected:
  /// A mediator over the named ad-network modules, initialised.
  std::unique_ptr<AdsMediator> Start(const std::vector<std::string>& names) {
    auto config = std::make_shared<AdsMediatorConfig>();
    // The order of the names becomes the order in which networks are created and preferred.
    for (const std::string& name : names) config->adManagers.push_back(AdsLink(name));
    auto mediator = std::make_unique<AdsMediator>(config);
    // The mediator needs the app before `Init`, which requests the modules from it.
    mediator->SetUp(&app);
    // Kept in the fixture because `Start` returns the mediator; its state tells whether all
    // configured networks have been dealt with.
    init = mediator->Init();
    return mediator;
  }
  // Stores only the address under the fake's name. A fake that is not provided leaves its creation
  // pending, which the test of the creation order makes use of.
  void Provide(FakeAdsManager& manager) { app.modules[manager.name] = &manager; }

  FakeAdsApp app;
  FakeAdsManager first{"first"};
  FakeAdsManager second{"second"};
  Ref<Corvane::Core::IPromise<>> init;
};

// Reads the result through `Done`. Use it on a promise that is already settled, since the callback
// refers to a local of this function. Without a result it returns the default of `T`, for instance
// false.
template <class T>
T ResultOf(const Ref<Corvane::Core::IPromise<T>>& promise) {
  T value{};
  promise->Done([&](const T& result) { value = result; });
  return value;
}

// With an empty configuration `Init` resolves at once. A rewarded show then reports the lack as a
// NotReady result, an interstitial as a rejection, and a banner request changes nothing.
TEST_F(AdsMediatorTest, WithoutAdNetworksNothingIsReadyAndNothingShows) {
  auto mediator = Start({});
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_FALSE(mediator->IsRewardedReady());
  EXPECT_FALSE(mediator->IsInterstitialReady());
  EXPECT_FALSE(mediator->IsBannerEnabled());
  EXPECT_EQ(ResultOf(mediator->ShowRewarded("p")), RewardedShowResult::NotReady);
  auto window = mediator->ShowRewardedWithLoadingWindow("p");
  // The state is checked first because `ResultOf` gives false for a pending promise too.
  EXPECT_EQ(window->CurrentState(), PromiseState::Resolved);
  EXPECT_FALSE(ResultOf(window));
  EXPECT_EQ(mediator->ShowInterstitial("p")->CurrentState(), PromiseState::Rejected);
  mediator->SetBannerShown(true);
  EXPECT_FALSE(mediator->BannerShown().Value());
}

// Which ad network a request reaches, by what each has ready. "-" means the mediator answers alone.
TEST_F(AdsMediatorTest, RoutesEachRequestToTheFirstReadyAdNetwork) {
  struct Case {
    bool firstRewarded, secondRewarded, firstInterstitial, secondInterstitial;
    const char* rewarded;
    const char* window;
    const char* interstitial;
  };
  // In the first row no network is ready: the plain show is answered by the mediator, yet the show
  // with a loading window still goes to the first network. The last row shows that each kind of ad
  // is routed by itself, rewarded to the second and interstitial to the first.
  const Case cases[] = {
      {false, false, false, false, "-", "first", "-"},          {true, false, true, false, "first", "first", "first"},
      {false, true, false, true, "second", "second", "second"}, {true, true, true, true, "first", "first", "first"},
      {false, true, true, false, "second", "second", "first"},
  };
  Provide(first);
  Provide(second);
  auto mediator = Start({"first", "second"});
  ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rewarded << " / " << c.window << " / " << c.interstitial);
    // One mediator serves all rows, so readiness has to be read at each request and not remembered
    // from `Init`.
    first.rewardedReady = c.firstRewarded;
    second.rewardedReady = c.secondRewarded;
    first.interstitialReady = c.firstInterstitial;
    second.interstitialReady = c.secondInterstitial;
    // Cleared for each row, since the same three calls are made again and an old entry would
    // match.
    first.calls.clear();
    second.calls.clear();
    // Names the network that received exactly this call, looking at the first network before the
    // second.
    auto whoGot = [&](const std::string& call) -> std::string {
      for (FakeAdsManager* m : {&first, &second}) {
        for (const std::string& made : m->calls) {
          if (made == call) return m->name;
        }
      }
      return "-";
    };
    auto rewarded = mediator->ShowRewarded("a");
    mediator->ShowRewardedWithLoadingWindow("b");
    auto interstitial = mediator->ShowInterstitial("c");
    EXPECT_EQ(whoGot("ShowRewarded(a)"), c.rewarded);
    EXPECT_EQ(whoGot("ShowRewardedWithLoadingWindow(b)"), c.window);
    EXPECT_EQ(whoGot("ShowInterstitial(c)"), c.interstitial);
    EXPECT_EQ(mediator->IsRewardedReady(), c.firstRewarded || c.secondRewarded);
    EXPECT_EQ(mediator->IsInterstitialReady(), c.firstInterstitial || c.secondInterstitial);
    // The ad network's own promise comes back: the fake answers Canceled.
    EXPECT_EQ(ResultOf(rewarded),
              std::string(c.rewarded) == "-" ? RewardedShowResult::NotReady : RewardedShowResult::Canceled);
    // The fake leaves its interstitial promise pending, so Pending means that a network took the
    // request and Rejected that none did.
    EXPECT_EQ(interstitial->CurrentState(),
              std::string(c.interstitial) == "-" ? PromiseState::Rejected : PromiseState::Pending);
  }
}

// The fake's ready flags stay false, yet the mediator reports a rewarded ad as ready and all three
// shows succeed. The editor flag is set before `Start`, so it holds during `Init` as well.
TEST_F(AdsMediatorTest, InTheEditorRewardedShowsSucceedWithoutAskingAnyAdNetwork) {
  Platform().SetIsEditor(true);
  Provide(first);
  auto mediator = Start({"first"});
  // Counts attempt and success events together. It must stay 0, because the answer given in the
  // editor raises neither of them.
  int events = 0;
  mediator->OnRewardedAttemptToShow().Subscribe([&](const std::string&) { ++events; });
  mediator->OnRewardedSuccessfully().Subscribe([&](const std::string&) { ++events; });
  EXPECT_TRUE(mediator->IsRewardedReady());
  EXPECT_EQ(ResultOf(mediator->ShowRewarded("p")), RewardedShowResult::Success);
  EXPECT_TRUE(ResultOf(mediator->ShowRewardedWithLoadingWindow("p")));
  EXPECT_EQ(mediator->ShowInterstitial("p")->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(events, 0);
}

// One enabled network is enough for `IsBannerEnabled`, here the second. The request still goes to
// the first, whose own flag is false.
TEST_F(AdsMediatorTest, TheBannerRequestReachesTheFirstButAnyAdNetworkMovesTheBannerState) {
  Provide(first);
  Provide(second);
  second.bannerEnabled = true;
  auto mediator = Start({"first", "second"});
  EXPECT_TRUE(mediator->IsBannerEnabled());
  mediator->SetBannerShown(true);
  EXPECT_EQ(first.calls, std::vector<std::string>{"SetBannerShown(true)"});
  EXPECT_TRUE(second.calls.empty());
  second.bannerShown.SetValue(true);
  EXPECT_TRUE(mediator->BannerShown().Value());
  // The second network's value is still true here, so the expected false is the state reported
  // last and not a combination of both.
  first.bannerShown.SetValue(false);
  EXPECT_FALSE(mediator->BannerShown().Value());
}

// The events are raised on the two fakes in turn, which shows that the mediator listens to both,
// and `seen` must list them in the order raised.
TEST_F(AdsMediatorTest, ForwardsEveryAdNetworkEventWithItsArgument) {
  Provide(first);
  Provide(second);
  auto mediator = Start({"first", "second"});
  std::vector<std::string> seen;
  mediator->OnRewardedAdRequested().Subscribe([&] { seen.push_back("requested"); });
  mediator->OnRewardedAdLoaded().Subscribe([&] { seen.push_back("loaded"); });
  mediator->OnRewardedAdLoadingFailed().Subscribe([&] { seen.push_back("failed"); });
  mediator->OnRewardedClosed().Subscribe([&](const std::string& p) { seen.push_back("closed " + p); });
  // Joins two fields of the arguments into one text, so a mix-up of placement and error type would
  // show.
  mediator->OnRewardedError().Subscribe([&](const Corvane::Core::RewardedAdErrorArgs& e) {
    seen.push_back("error " + e.placementId + " " + e.errorType);
  });
  first.RaiseRequested();
  second.RaiseLoaded();
  first.RaiseLoadingFailed();
  second.RaiseClosed("wheel");
  first.RaiseError({"wheel", "failed_showing", "boom"});
  EXPECT_EQ(seen,
            (std::vector<std::string>{"requested", "loaded", "failed", "closed wheel", "error wheel failed_showing"}));
}

// Neither fake is provided, so each creation waits for the test to resolve it.
TEST_F(AdsMediatorTest, CreatesAdNetworksOneAfterAnotherInConfigurationOrder) {
  auto mediator = Start({"first", "second"});
  EXPECT_EQ(app.created, std::vector<std::string>{"first"}) << "the second waits for the first";
  EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
  // Resolving the first promise makes the mediator ask for the second within the same call; no
  // frame runs before the next check.
  app.pending["first"]->Resolve(&first);
  EXPECT_EQ(app.created, (std::vector<std::string>{"first", "second"}));
  // The list grows with each network made, so it can be read half filled while `init` is still
  // pending.
  EXPECT_EQ(mediator->Managers().size(), 1u);
  EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
  app.pending["second"]->Resolve(&second);
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(mediator->Managers(), (std::vector<Corvane::Core::IAdsManager*>{&first, &second}));
}

// Covers two ways to fail: "broken" is rejected by the app, while "other" is created but does not
// implement `IAdsManager`. Neither stops the chain or makes `init` fail.
TEST_F(AdsMediatorTest, AnAdNetworkThatCannotBeMadeIsLoggedAndSkipped) {
  class OtherModule : public Corvane::Core::Module {};
  OtherModule notAnAdsManager;  // a module of another kind under an ads link
  app.failing.push_back("broken");
  app.modules["other"] = &notAnAdsManager;
  Provide(second);
  // The working network comes last, so it is reached only if both failures before it are passed
  // over.
  auto mediator = Start({"broken", "other", "second"});
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(mediator->Managers(), std::vector<Corvane::Core::IAdsManager*>{&second});
  // The text "init failed" is the error that `FakeAdsApp::CreateModule` rejects with; the two have
  // to change together.
  EXPECT_TRUE(Logs().Contains("the ads module broken could not be created: init failed; skipped"));
  EXPECT_TRUE(Logs().Contains("the module other is no ads manager; skipped"));
}

}  // namespace
}  // namespace ads_tests
