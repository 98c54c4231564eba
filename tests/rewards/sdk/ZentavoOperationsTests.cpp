/*
 * Drives the static Zentavo calls a game makes, such as adverts, spending, progress, reconnecting
 * and opening the window, against fake modules. A test first writes the pacing or manifest it
 * needs, then starts the SDK with StartReady, because the settings are in place before the boot.
 * It then makes a call, settles the promise the fake holds, and reads the result as text through
 * Outcome. The guard test holds the login instead, to look at the SDK in the middle of its boot.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZentavoFixture.h"
#include "core/interfaces/CloudActionResult.h"
#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/promises/Error.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"

namespace rewards_tests {
namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::ErrorMessage;
using Corvane::Core::IPromise;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;
using ZentavoSDK::Zentavo;

/// What a promise came to: "pending", "resolved" (with the value when it has one) or the rejection's text.
template <class T>
std::string Outcome(const Ref<IPromise<T>>& promise) {
  // For a promise already settled, the callbacks run inside Done and Catch, so the text is filled
  // in before the return. "pending" survives when neither has run.
  std::string outcome = "pending";
  if constexpr (std::is_void_v<T>) {
    promise->Done([&outcome] { outcome = "resolved"; });
  } else {
    // The value is only tested for truth, so T must convert to bool. The void branch above has to
    // be separate because its callback takes no argument.
    promise->Done([&outcome](const T& value) { outcome = value ? "true" : "false"; });
  }
  promise->Catch([&outcome](const Corvane::Core::Error& error) { outcome = ErrorMessage(error); });
  return outcome;
}

// Adds a shortcut to the ads fake. The pointer is dereferenced unchecked, so tests use it after
// StartReady, and the test that leaves the ads module out of the manifest does not use it.
class ZentavoOperationsTest : public ZentavoFixture {
 protected:
  FakeAds& Ads() { return *FakeAds::Get(); }
};

// The interstitial after rewarded adverts: one per `adFrequencyAfterRewardedAd` adverts that ask for it, counted
// whether the reward was earned or not; a failed interstitial leaves the count, so the next advert tries again.
TEST_F(ZentavoOperationsTest, RewardedAdvertsBringAnInterstitialAtTheirPace) {
  // The first number is the pace after refused adverts, the second the pace after rewarded ones.
  // Here an interstitial falls due at every second rewarded advert.
  WritePacing(1, 2);
  StartReady();
  struct Step {
    bool earned;
    std::optional<bool> interstitialShown;  // none: no interstitial asked for
  };
  const std::vector<Step> steps{
      {false, std::nullopt},  // cancelled, still counted: 1 of 2
      {true, true},           // 2 of 2: an interstitial, the count starts again
      {true, std::nullopt},   // 1 of 2
      {true, false},          // 2 of 2, the interstitial fails: the count stays
      {false, true},          // tried again
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // Taken before the advert settles, so the assertion below sees exactly what this step added:
    // one interstitial when due, otherwise none.
    const std::size_t interstitials = Ads().interstitials.size();
    Ref<IPromise<bool>> result = Zentavo::ShowRewardedAd("double_coins", true);
    Ads().rewarded.back()->Resolve(steps[i].earned);
    ASSERT_EQ(Ads().interstitials.size(), interstitials + (steps[i].interstitialShown ? 1 : 0));
    if (steps[i].interstitialShown) {
      EXPECT_EQ(result->CurrentState(), PromiseState::Pending) << "waits for the interstitial";
      // Both endings must release the waiting promise. In the fourth step the interstitial is
      // rejected and the result still reads "true", while in the fifth it is shown and the result
      // still reads "false".
      if (*steps[i].interstitialShown)
        Ads().interstitials.back()->Resolve();
      else
        Ads().interstitials.back()->Reject(Corvane::Core::MakeError("no fill"), false);
    }
    EXPECT_EQ(Outcome(result), steps[i].earned ? "true" : "false") << "the rewarded advert's own outcome";
  }
  EXPECT_EQ(Ads().shows.front(), "rewarded double_coins");
  // The first two entries are the rewarded adverts of steps one and two. The interstitial comes
  // third and carries the placement of the advert that brought it.
  EXPECT_EQ(Ads().shows[2], "interstitial double_coins");
}

TEST_F(ZentavoOperationsTest, ARewardedAdvertWithoutPlacementOrInterstitialUsesTheDefaults) {
  StartReady();
  Ref<IPromise<bool>> result = Zentavo::ShowRewardedAd();
  Ads().rewarded.back()->Resolve(true);
  EXPECT_EQ(Outcome(result), "true");
  EXPECT_EQ(Ads().shows, (std::vector<std::string>{"rewarded general_ad"}));

  // An advert that fails outright earned nothing.
  Ref<IPromise<bool>> failed = Zentavo::ShowRewardedAd("any", true);
  // The failure arrives as a resolved false and not as a rejection, so a caller needs no error
  // branch to withhold the reward.
  Ads().rewarded.back()->Reject(Corvane::Core::MakeError("ads module failed"), false);
  EXPECT_EQ(Outcome(failed), "false");
}

TEST_F(ZentavoOperationsTest, RefusedRewardedAdvertsBringAnInterstitialAtTheirPace) {
  WritePacing(3, 1);
  StartReady();
  // A call that is not yet due rejects with its place in the count. With a pace of 3, calls one
  // and two reject and the third asks for the advert.
  EXPECT_EQ(Outcome(Zentavo::ShowInterstitialAfterRewardedAdRefused()),
            "Frequency counter is in progress. 1/3. Skipping...");
  EXPECT_EQ(Outcome(Zentavo::ShowInterstitialAfterRewardedAdRefused()),
            "Frequency counter is in progress. 2/3. Skipping...");
  Ref<IPromise<>> third = Zentavo::ShowInterstitialAfterRewardedAdRefused("menu");
  EXPECT_EQ(Ads().shows, (std::vector<std::string>{"interstitial menu"}));
  // Unlike the rewarded path, this one passes the interstitial's own error on to the caller.
  Ads().interstitials.back()->Reject(Corvane::Core::MakeError("no fill"), false);
  EXPECT_EQ(Outcome(third), "no fill");
  Ref<IPromise<>> retried = Zentavo::ShowInterstitialAfterRewardedAdRefused();
  ASSERT_EQ(Ads().interstitials.size(), 2u) << "the count stayed at its due value";
  Ads().interstitials.back()->Resolve();
  EXPECT_EQ(Outcome(retried), "resolved");
  // The interstitial that resolved restarted the count, so this call is the first of three again.
  EXPECT_EQ(Outcome(Zentavo::ShowInterstitialAfterRewardedAdRefused()),
            "Frequency counter is in progress. 1/3. Skipping...");
}

TEST_F(ZentavoOperationsTest, AFrequencyOfZeroSwitchesTheInterstitialsOff) {
  // Zero means no interstitials at all, not one after each advert. Three rounds show that the
  // count never builds up to one.
  WritePacing(0, 0);
  StartReady();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Outcome(Zentavo::ShowInterstitialAfterRewardedAdRefused()), "Frequency counter is zero. Skipping...");
    Zentavo::ShowRewardedAd("", true);
    Ads().rewarded.back()->Resolve(true);
  }
  EXPECT_TRUE(Ads().interstitials.empty());
}

TEST_F(ZentavoOperationsTest, PlayersOfACustomCountryGetTheCustomPacing) {
  // The default pace is 1 and 1. The listed countries get 4 and 5 in the same order, refused
  // first.
  WritePacing(1, 1, R"("DE", "FR")", 4, 5);
  StartReady();
  struct Case {
    const char* country;
    int refused;
  };
  for (const Case& c : {Case{"FR", 4}, Case{"fr", 1}, Case{"", 1}, Case{"US", 1}}) {
    // The country changes after the start and the next read follows it, so the pacing is chosen at
    // call time. The match is exact: "FR" gives 4, while "fr" falls back to 1.
    FakeWallet::Get()->country = c.country;
    EXPECT_EQ(Zentavo::GetInterstitialsConfig().adFrequencyAfterRewardedAdRefused, c.refused) << c.country;
  }
}

TEST_F(ZentavoOperationsTest, RemovedAdsHideTheBannerAndRefuseInterstitials) {
  StartReady();
  Zentavo::SetBannerShown(true);
  bool removed = true;
  // The callback is asked again at later calls, which is why changing the local flag below is
  // enough to bring the banner back.
  Zentavo::SetAdsRemoved([&removed] { return removed; });
  Zentavo::SetBannerShown(true);
  // The first entry is the plain request. Setting the callback hides the banner at once, and the
  // next request to show it reaches the module as false.
  EXPECT_EQ(Ads().bannerCalls, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Zentavo::IsBannerShown().Value());
  EXPECT_EQ(Outcome(Zentavo::ShowInterstitial()), "Ads are removed!");
  Zentavo::ShowRewardedAd();
  EXPECT_EQ(Ads().rewarded.size(), 1u) << "rewarded adverts stay";
  removed = false;
  Zentavo::SetBannerShown(true);
  EXPECT_TRUE(Zentavo::IsBannerShown().Value());
}

TEST_F(ZentavoOperationsTest, WithoutAnAdsModuleNoAdvertIsOffered) {
  WriteManifest({"ads"});
  StartReady();
  // The two kinds differ without a module: a rewarded advert resolves to false, whereas an
  // interstitial rejects with the lookup's message.
  EXPECT_EQ(Outcome(Zentavo::ShowRewardedAd("any", true)), "false");
  EXPECT_EQ(Outcome(Zentavo::ShowInterstitial()), "Cannot get module IAdsManager");
  EXPECT_FALSE(Zentavo::IsInterstitialReady());
  EXPECT_FALSE(Zentavo::IsRewardedReady());
  EXPECT_FALSE(Zentavo::IsBannerShown().Value());
  Zentavo::SetBannerShown(true);
  EXPECT_FALSE(Zentavo::IsBannerShown().Value());
}

// "SpendQuibs" sends the amount as a JSON text and counts as spent only when the call and the function both say so;
// only then is the wallet told the new balance.
TEST_F(ZentavoOperationsTest, SpendQuibsSucceedsOnlyWhenTheServerSpent) {
  struct Case {
    const char* name;
    CloudScriptResponseCode status;
    int code;
    bool spent;
  };
  // The last two rows carry the function's success code under a failed call, so a check of that
  // code alone would wrongly count them as spent.
  const std::vector<Case> cases{
      {"spent", CloudScriptResponseCode::OK, 200, true},
      {"refused by the function", CloudScriptResponseCode::OK, 400, false},
      {"no connection", CloudScriptResponseCode::NoInternet, 200, false},
      {"not logged in", CloudScriptResponseCode::NotLoggedIn, 200, false},
  };
  StartReady();
  FakeWallet::Get()->credits.SetValue(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same wallet fake serves all the rows, so the balance recorded by an earlier one has to
    // go first.
    FakeWallet::Get()->forced.clear();
    Ref<IPromise<bool>> spent = Zentavo::SpendQuibs(45);
    FakeScript& script = *FakeScript::Get();
    ASSERT_FALSE(script.calls.empty());
    EXPECT_EQ(script.calls.back().method, "SpendQuibs");
    EXPECT_EQ(script.calls.back().args, engine::Json(R"({"amount":45})")) << "a text holding the JSON";
    EXPECT_TRUE(script.calls.back().logStreamEvent);
    // Each answer carries the balance 55, which is 100 less 45, even when nothing was spent. An
    // empty list in the refused rows therefore shows that the balance was ignored.
    script.Answer(c.status,
                  R"({"code": )" + std::to_string(c.code) + R"(, "wallet": {"quibCredits": 55, "country": "DE"}})");
    EXPECT_EQ(Outcome(spent), c.spent ? "true" : "false");
    EXPECT_EQ(FakeWallet::Get()->forced, c.spent ? std::vector<int>{55} : std::vector<int>{});
  }
}

// Two guards: the framework's application having started (quibs, progress and offers), and the SDK being ready
// (spending, reconnecting).
TEST_F(ZentavoOperationsTest, OperationsBeforeTheStartAreRefusedByTheirGuard) {
  const std::string notInitialized = Zentavo::NOT_INITIALIZED_ERROR;
  // Refusal takes three forms: calls returning a value or nothing throw, progress and offer calls
  // reject with the guard's text, and spending resolves to false.
  auto checkRefused = [&] {
    EXPECT_THROW(Zentavo::Quibs(), std::logic_error);
    EXPECT_EQ(Outcome(Zentavo::IncrementQuest("q", 1)), notInitialized);
    EXPECT_EQ(Outcome(Zentavo::IncrementAchievement("a", 1)), notInitialized);
    EXPECT_EQ(Outcome(Zentavo::ClaimQuestReward("q")), notInitialized);
    EXPECT_EQ(Outcome(Zentavo::ClaimAchievementReward("a")), notInitialized);
    EXPECT_EQ(Outcome(Zentavo::CompleteOfferWallAction("o")), notInitialized);
    EXPECT_EQ(Outcome(Zentavo::SpendQuibs(5)), "false");
    EXPECT_THROW(Zentavo::Reconnect(), std::logic_error);
  };
  checkRefused();
  FakeAuth::holdInit = true;
  Zentavo::Init();
  // The modules exist by now but the login is held, so the same refusals must come from the guards
  // and not from absent modules.
  checkRefused();
  EXPECT_TRUE(FakeProgress::Get()->calls.empty());
  EXPECT_TRUE(FakeScript::Get()->calls.empty());
  EXPECT_EQ(Zentavo::GetQuestProgress("q"), (std::pair<std::int32_t, std::int32_t>(3, 10))) << "unguarded";

  FakeAuth::Get()->init->Resolve();
  FakeWallet::Get()->credits.SetValue(12);
  EXPECT_EQ(Zentavo::Quibs().Value(), 12);
  EXPECT_EQ(Outcome(Zentavo::IncrementQuest("daily_jumps", 3)), "resolved");
  EXPECT_EQ(Outcome(Zentavo::ClaimAchievementReward("runner")), "resolved");
  EXPECT_EQ(FakeProgress::Get()->calls,
            (std::vector<std::string>{"IncrementQuest daily_jumps 3", "ClaimAchievementReward runner"}));
  // The guard now lets the call through, and it fails one step later, at the lookup of the offer
  // wall module.
  EXPECT_EQ(Outcome(Zentavo::CompleteOfferWallAction("o")), "Cannot get module IOfferWallReceiver");
}

TEST_F(ZentavoOperationsTest, ReconnectSetsConnectedOnlyForASuccessfulLogin) {
  using Result = Corvane::Core::CloudActionResult;
  StartReady();
  // Success comes first, so the false readings that follow show a connected state being taken back
  // and not merely left unset.
  for (const auto& [result, connected] : std::vector<std::pair<Result, bool>>{
           {Result::Success, true}, {Result::NewAccountCreated, false}, {Result::Timeout, false}}) {
    Zentavo::Reconnect();
    FakeAuth::Get()->logins.back()->Resolve(result);
    EXPECT_EQ(Zentavo::Connected().Value(), connected) << static_cast<int>(result);
  }
}

}  // namespace
}  // namespace rewards_tests

namespace rewards_tests {
namespace {

TEST_F(ZentavoOperationsTest, OpenInterfaceOpensTheProgressWindowOnlyBehindTheGate) {
  StartReady();
  FakeWindows& windows = *FakeWindows::Get();
  Zentavo::OpenInterface();
  EXPECT_TRUE(windows.shown.empty()) << "no client app, no credit, no completed achievement";

  // Credit alone is enough to open the gate, so neither the client app nor an achievement is
  // needed here.
  FakeWallet::Get()->credits.SetValue(3);
  Zentavo::OpenInterface();
  ASSERT_EQ(windows.shown.size(), 1U);
  EXPECT_EQ(windows.shown[0], std::type_index(typeid(Corvane::ProgressTracker::UI::ProgressTrackerWindow)));
  EXPECT_EQ(windows.window.tracker, FakeProgress::Get()) << "with the progress tracker as its argument";
}

TEST_F(ZentavoOperationsTest, OpenInterfaceBeforeTheStartDoesNothing) {
  // Running in the editor passes the platform-client gate once the SDK is ready, so that condition
  // is not what stops the call below.
  Platform().SetIsEditor(true);
  Zentavo::OpenInterface();
  StartReady();
  // Checked after the start, when the windows fake can be read. An empty list also shows that the
  // early request was dropped and not kept for later.
  EXPECT_TRUE(FakeWindows::Get()->shown.empty());
}

}  // namespace
}  // namespace rewards_tests
