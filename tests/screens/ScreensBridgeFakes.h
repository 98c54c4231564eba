/*
 * Stands in for the rewards SDK, adverts, analytics and event logging behind one object, so that a
 * test can check the order of calls across all four in a single journal. Callbacks run inside the
 * call by default; the hold switches park SDK starts and rewarded adverts until the test settles
 * or closes them, which lets it look at the state in between. The outcome switches are read when a
 * callback is settled, so a test may change them while it is held.
 */
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/bridges/IZentavo.h"

namespace screens_tests {

/// The rewards SDK, the advert bridge and the analytics hooks the screens call, as fakes writing one journal,
/// installed while this lives.
class ScreensBridgeFakes : public IZentavo, public IAdManager, public IAnalyticsManager, public IMyBrickly {
 public:
  // Each bridge receives this same object through a different interface, which is why their calls
  // land in one journal.
  ScreensBridgeFakes() : sdk_(this), ads_(this), analytics_(this), events_(this) {}

  // Entries are added on entry to a call, before its callback runs, so anything the callback
  // triggers comes later in the list.
  std::vector<std::string> journal;

  /// The SDK's start fails with this reason unless it is empty; with `holdStart` it settles on `SettleStart`.
  std::string startError;
  bool holdStart = false;
  /// Settles a held start as `startError` says.
  void SettleStart() {
    // The slot is emptied before the callback runs, so a retry made from inside it can hold a new
    // start, and a second settle does nothing.
    if (auto done = std::exchange(pendingStart_, nullptr)) done();
  }

  /// Rewarded adverts: offered, and watched to their reward; with `holdRewarded` each waits for `CloseRewarded`.
  bool rewardedReady = false;
  bool rewardedWatched = true;
  bool holdRewarded = false;
  void CloseRewarded() {
    // Swapped out first because a reward may ask for another advert, which would grow the list
    // being walked. That new advert waits for the next close. Unwatched rewards are dropped here
    // without a call.
    std::vector<std::function<void()>> pending;
    pending.swap(pendingRewards_);
    for (auto& reward : pending) {
      if (rewardedWatched && reward) reward();
    }
  }

  void Init(std::function<void()> success, std::function<void(const std::exception&)> error) override {
    journal.push_back("Init");
    // Copies both callbacks so they outlive this call, but reads `startError` through `this`, so
    // the reason in force at settling decides between success and error.
    auto settle = [this, success, error] {
      if (startError.empty()) {
        if (success) success();
      } else if (error) {
        error(std::runtime_error(startError));
      }
    };
    if (holdStart) {
      // There is one slot: a second held start replaces the first, whose callbacks then do not
      // run.
      pendingStart_ = settle;
    } else {
      settle();
    }
  }
  bool IsConnected() const override { return false; }
  void SetBannerShown(bool shown) override {
    journal.push_back(shown ? "SetBannerShown true" : "SetBannerShown false");
  }
  void ShowRateUsWindow() override { journal.push_back("ShowRateUsWindow"); }

  void showInterstitial(std::function<void()> closeCallback) override {
    journal.push_back("showInterstitial");
    if (closeCallback) closeCallback();
  }
  bool _interstitialAvailable() const override { return true; }
  void showRewarded(std::function<void()> rewardAction) override {
    journal.push_back("showRewarded");
    // An empty reward is queued as well; closing skips it.
    if (holdRewarded) {
      pendingRewards_.push_back(std::move(rewardAction));
    } else if (rewardedWatched && rewardAction) {
      rewardAction();
    }
  }
  bool isRewardedReady() const override { return rewardedReady; }

  // The level, win and lose hooks leave no journal entry, so tests comparing the journal need not
  // list them.
  void CompletedLevel(int /*level*/) override {}
  void PlayMapForWorldRecord() override { journal.push_back("PlayMapForWorldRecord"); }
  void GameWinEvent(MapIndex /*mapID*/) override {}
  void GameLoseEvent(MapIndex /*mapID*/) override {}
  void WorldRecordButtonClicked() override { journal.push_back("WorldRecordButtonClicked"); }
  void FreeGoldButtonClicked() override { journal.push_back("FreeGoldButtonClicked"); }
  void FreeGoldButtonCompleted() override { journal.push_back("FreeGoldButtonCompleted"); }
  void BonusRewardedButtonClicked() override { journal.push_back("BonusRewardedButtonClicked"); }
  void BonusRewardedButtonCompleted() override { journal.push_back("BonusRewardedButtonCompleted"); }

  // The name is dropped, and events other than the two named ones share the plain "LogEvent"
  // entry.
  void LogEvent(Event eventType, const std::string& /*eventName*/) override {
    switch (eventType) {
      case Event::Money2X:
        journal.push_back("LogEvent Money2X");
        break;
      case Event::SecondChance:
        journal.push_back("LogEvent SecondChance");
        break;
      default:
        journal.push_back("LogEvent");
        break;
    }
  }

 private:
  // Held callbacks are declared before the bridges. Members are destroyed in reverse order, so the
  // bridges go first, while the journal and these lists still exist.
  std::function<void()> pendingStart_;
  std::vector<std::function<void()>> pendingRewards_;
  ScopedBridge<IZentavo> sdk_;
  ScopedBridge<IAdManager> ads_;
  ScopedBridge<IAnalyticsManager> analytics_;
  ScopedBridge<IMyBrickly> events_;
};

}  // namespace screens_tests
