/*
 * Acts as the rewards SDK for the bridge tests: it makes itself the current facade, records the
 * requests it gets as text and returns promises whose outcome the test chooses. The public fields
 * are read at the moment of a call, so they have to be set beforehand. A held promise stays in a
 * member until the test settles it. The two readiness queries leave no record in `calls`.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/promises/Promise.h"
#include "rewards/facade/IZentavoFacade.h"
#include "rewards/facade/ZentavoFacade.h"

namespace screens_tests {

/// The rewards SDK as the bridge sees it, installed while it lives: it writes each call to `calls` and answers adverts
/// as told, at once or when the test settles them.
class FakeZentavo final : public ZentavoSDK::IZentavoFacade {
 public:
  enum class Outcome { Resolve, Reject, Hold };

  FakeZentavo() { ZentavoSDK::ZentavoFacade::Install(this); }
  ~FakeZentavo() override { ZentavoSDK::ZentavoFacade::Uninstall(this); }
  // A copy would never be installed, yet its destructor would still call Uninstall.
  FakeZentavo(const FakeZentavo&) = delete;
  FakeZentavo& operator=(const FakeZentavo&) = delete;

  /// The rewarded advert's answer; empty holds it until `SettleRewarded`.
  std::optional<bool> rewardedResult = true;
  // Used by both interstitial calls. Changing it later does not settle a promise that is already
  // held.
  Outcome interstitialOutcome = Outcome::Resolve;
  // Only answers the query; the show calls do not look at it.
  bool interstitialReady = true;
  bool rewardedReady = true;
  std::vector<std::string> calls;

  // Needs an earlier ShowRewardedAd, since there is no promise before that, and settles the latest
  // one only.
  void SettleRewarded(bool result) { rewarded_->Resolve(result); }
  void ResolveInterstitial() { interstitial_->Resolve(); }
  void RejectInterstitial() { interstitial_->Reject(Corvane::Core::MakeError("Interstitial not ready"), false); }

  Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedAd(const std::string& placement,
                                                                   bool showInterstitialAfter) override {
    calls.push_back("ShowRewardedAd '" + placement + "' " + (showInterstitialAfter ? "true" : "false"));
    rewarded_ = Corvane::Core::Promise<bool>::Create();
    // Tests whether a result is set, not what it is: a stored false settles at once as not
    // watched, and only an empty result holds the promise.
    if (rewardedResult) rewarded_->Resolve(*rewardedResult);
    return rewarded_;
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placement) override {
    calls.push_back("ShowInterstitial '" + placement + "'");
    return Settle(interstitialOutcome);
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAfterRewardedAdRefused(
      const std::string& placement) override {
    calls.push_back("ShowInterstitialAfterRewardedAdRefused '" + placement + "'");
    return Settle(interstitialOutcome);
  }
  void SetBannerShown(bool shown) override {
    calls.push_back(std::string("SetBannerShown ") + (shown ? "true" : "false"));
  }
  bool IsInterstitialReady() override { return interstitialReady; }
  bool IsRewardedReady() override { return rewardedReady; }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, int amount) override {
    calls.push_back("IncrementQuest " + id + " " + std::to_string(amount));
    return Corvane::Core::Promise<>::Resolved();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, int amount) override {
    calls.push_back("IncrementAchievement " + id + " " + std::to_string(amount));
    return Corvane::Core::Promise<>::Resolved();
  }
  void ShowRateUsWindow() override { calls.push_back("ShowRateUsWindow"); }

  /// The calls that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
      // Searching backwards from position 0 can match only at the start. The prefix
      // "ShowInterstitial" therefore also finds "ShowInterstitialAfterRewardedAdRefused ''", so an
      // empty answer rules out both kinds of call.
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    }
    return matching;
  }

 private:
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Settle(Outcome outcome) {
    // Stored before it is settled because the two helpers below act on the member. Hold matches
    // neither condition and returns the promise pending.
    interstitial_ = Corvane::Core::Promise<>::Create();
    if (outcome == Outcome::Resolve) ResolveInterstitial();
    if (outcome == Outcome::Reject) RejectInterstitial();
    return interstitial_;
  }

  Corvane::Core::Ref<Corvane::Core::Promise<bool>> rewarded_;
  Corvane::Core::Ref<Corvane::Core::Promise<>> interstitial_;
};

}  // namespace screens_tests
