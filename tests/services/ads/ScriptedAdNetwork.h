/*
 * Stands in for an ad network in tests: the factory methods hand out ads and banners that finish
 * nothing by themselves, and the test plays the network's part by calling the methods that fire
 * the callbacks. A created object is both stored in a list and returned as a shared pointer, so
 * the test and the code under test act on the same instance. Callbacks run synchronously, inside
 * the test's own call.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "packages/ad_network/AdNetwork.h"

namespace ads_tests {

/// An ad whose load and show the test plays out by hand.
class ScriptedAd : public packages::ad_network::FullScreenAd {
 public:
  std::string unitId;
  bool loading = false;
  bool loaded = false;
  int shows = 0;
  bool throwOnShow = false;

  void Load() override { loading = true; }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    // Thrown before anything changes, so a refused show leaves `shows` as it was and the ad still
    // loaded.
    if (throwOnShow) throw std::runtime_error("no activity");
    ++shows;
    loaded = false;
  }

  void FinishLoad() {
    loading = false;
    loaded = true;
    // The flags are set first, so a handler that calls `IsLoaded()` or `Show()` right away already
    // sees the finished load.
    if (onLoaded) onLoaded();
  }
  void FailLoad(const std::string& message) {
    loading = false;
    if (onFailedToLoad) onFailedToLoad(message);
  }
  // Called without a check, unlike the load callbacks: the code under test must have set the
  // callback before the test plays this step.
  void EarnReward() { onUserEarnedReward(); }
  void Close() { onClosed(); }
  void FailShow(const std::string& message) { onFailedToShow(message); }
};

/// A banner that records what it was asked.
class ScriptedBanner : public packages::ad_network::BannerView {
 public:
  std::string unitId;
  packages::ad_network::AdPosition position = packages::ad_network::AdPosition::Top;
  int loads = 0;
  bool shown = false;
  bool destroyed = false;

  void Load() override { ++loads; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void Destroy() override { destroyed = true; }
  void FailLoad() { onFailedToLoad("no fill"); }
};

/// An ad network that keeps every ad object it made, in order, for the test to play out.
class ScriptedAdNetwork : public packages::ad_network::AdNetwork {
 public:
  int initializations = 0;
  std::vector<std::shared_ptr<ScriptedAd>> rewarded;
  std::vector<std::shared_ptr<ScriptedAd>> interstitials;
  std::vector<std::shared_ptr<ScriptedBanner>> banners;

  void Initialize(std::function<void()> done) override {
    ++initializations;
    // Runs before `Initialize` returns, so callers see initialization finish within their own
    // call.
    done();
  }
  std::shared_ptr<packages::ad_network::FullScreenAd> CreateRewardedAd(const std::string& unitId) override {
    return Make(rewarded, unitId);
  }
  std::shared_ptr<packages::ad_network::FullScreenAd> CreateInterstitialAd(const std::string& unitId) override {
    return Make(interstitials, unitId);
  }
  std::shared_ptr<packages::ad_network::BannerView> CreateBanner(const std::string& unitId,
                                                                 packages::ad_network::AdPosition position) override {
    auto banner = std::make_shared<ScriptedBanner>();
    banner->unitId = unitId;
    banner->position = position;
    banners.push_back(banner);
    return banner;
  }

  /// The newest rewarded ad.
  ScriptedAd& LastRewarded() { return *rewarded.back(); }

 private:
  // Appends, so index order is creation order: after two rewarded ads, `rewarded[0]` is the first
  // one.
  static std::shared_ptr<ScriptedAd> Make(std::vector<std::shared_ptr<ScriptedAd>>& made, const std::string& unitId) {
    auto ad = std::make_shared<ScriptedAd>();
    ad->unitId = unitId;
    made.push_back(ad);
    return ad;
  }
};

}  // namespace ads_tests
