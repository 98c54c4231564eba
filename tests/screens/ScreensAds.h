#pragma once

#include <functional>
#include <string>
#include <vector>

#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IMyBrickly.h"

namespace screens_tests {

/// The advert and event bridges of the screens as one recording fake, installed while it lives. An interstitial
/// closes at once unless `holdInterstitial`; a rewarded advert pays its reward only when `rewardedWatched`.
class ScreensAds : public IAdManager, public IMyBrickly {
 public:
  ScreensAds() : ads_(this), events_(this) {}

  std::vector<std::string> journal;
  bool rewardedWatched = true;
  bool holdInterstitial = false;

  void showInterstitial(std::function<void()> closeCallback) override {
    journal.push_back("interstitial");
    if (holdInterstitial) {
      held_ = std::move(closeCallback);
    } else if (closeCallback) {
      closeCallback();
    }
  }
  bool _interstitialAvailable() const override { return true; }
  void showRewarded(std::function<void()> rewardAction) override {
    journal.push_back("rewarded");
    if (rewardedWatched && rewardAction) rewardAction();
  }
  bool isRewardedReady() const override { return false; }
  void LogEvent(Event eventType, const std::string& eventName) override {
    journal.push_back("event " + std::to_string(static_cast<int>(eventType)) + eventName);
  }
  /// Closes a held interstitial.
  void CloseInterstitial() {
    if (auto close = std::exchange(held_, nullptr)) close();
  }

 private:
  ScopedBridge<IAdManager> ads_;
  ScopedBridge<IMyBrickly> events_;
  std::function<void()> held_;
};

}  // namespace screens_tests
