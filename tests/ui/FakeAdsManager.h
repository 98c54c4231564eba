#pragma once

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/promises/Promise.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ui_tests {
/// An ads module whose rewarded adverts answer from a script: each `ShowRewarded` takes the next scripted result
/// and resolves with it at once, or holds the promise pending when the script is empty (`Held`). It records the
/// frame and placement of every request.
class FakeAdsManager final : public Corvane::Core::IAdsManager {
 public:
  using Result = Corvane::Core::RewardedShowResult;
  template <class T>
  using Ref = Corvane::Core::Ref<T>;

  Ref<Corvane::Core::IPromise<>> Init() override { return Corvane::Core::Promise<>::Resolved(); }
  void Unload() override {}
  std::vector<Corvane::Core::ModuleLink> GetDependencies() override { return {}; }
  void SetUp(Corvane::Core::IApp* /*app*/) override {}

  Corvane::Core::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedShowStarted() override { return text.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoaded() override { return plain.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedSuccessfully() override { return text.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedClosed() override { return text.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedAttemptToShow() override { return text.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdRequested() override { return plain.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoadingFailed() override { return plain.Subscribers(); }
  Corvane::Core::HandlerList<const Corvane::Core::RewardedAdErrorArgs&>& OnRewardedError() override {
    return error.Subscribers();
  }
  Corvane::Core::HandlerList<>& OnInterstitialWatched() override { return plain.Subscribers(); }
  bool IsRewardedReady() override { return !script.empty() && script.front() == Result::Success; }
  void SetBannerShown(bool shown) override { bannerShown.SetValue(shown); }
  Ref<Corvane::Core::IPromise<Result>> ShowRewarded(const std::string& placementId) override {
    requestFrames.push_back(engine::Time::FrameCount());
    placements.push_back(placementId);
    if (script.empty()) {
      held = Corvane::Core::Promise<Result>::Create();
      return held;
    }
    const Result next = script.front();
    script.pop_front();
    return Corvane::Core::Promise<Result>::Resolved(next);
  }
  Ref<Corvane::Core::IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& /*placementId*/) override {
    return Corvane::Core::Promise<bool>::Resolved(false);
  }
  Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& /*placementId*/) override {
    return Corvane::Core::Promise<>::Resolved();
  }
  bool IsInterstitialReady() override { return false; }
  bool IsBannerEnabled() const override { return false; }

  /// The results the next requests answer with, in order.
  std::deque<Result> script;
  /// The pending promise of the last request made with an empty script.
  Ref<Corvane::Core::Promise<Result>> held;
  std::vector<std::int64_t> requestFrames;
  std::vector<std::string> placements;

 private:
  Corvane::Core::StatefulEvent<bool> bannerShown{false};
  Corvane::Core::EventSource<const std::string&> text;
  Corvane::Core::EventSource<> plain;
  Corvane::Core::EventSource<const Corvane::Core::RewardedAdErrorArgs&> error;
};
}  // namespace ui_tests
