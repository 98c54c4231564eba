#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/ScopedSubscription.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IFireBase.h"
#include "race/bridges/IMultiLanguageControl.h"
#include "race/bridges/IMyBrickly.h"
#include "race/bridges/IStoreManager.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/bridges/IZentavo.h"

namespace race_tests {

/// Every bridge the race calls, as recording fakes writing one shared journal, installed while this lives. The
/// screens' fake runs the matchmaking display as the real screen does: on `StartSearchingEvent` it shows the search
/// panel and, when the matchmaking ends (at once unless `holdMatchmaking`), calls `GameManager::StartGame` and shows
/// the in-race panel.
class FakeBridges {
 public:
  FakeBridges();
  ~FakeBridges();
  FakeBridges(const FakeBridges&) = delete;
  FakeBridges& operator=(const FakeBridges&) = delete;

  std::vector<std::string> journal;

  // Screens.
  bool holdMatchmaking = false;
  /// Ends a held matchmaking display.
  void EndMatchmaking();
  bool holdBonusLoading = false;
  /// Completes a held bonus loading screen.
  void FinishBonusLoading();
  engine::GameObject* bonusFinishPanel = nullptr;
  engine::GameObject* eliminationNotice = nullptr;

  // Adverts.
  bool interstitialAvailable = true;
  bool holdAdverts = false;
  /// Closes a held advert.
  void CloseAdvert();
  /// Rewarded adverts: offered, and watched to their reward.
  bool rewardedReady = false;
  bool rewardedWatched = true;

  // Rewards SDK: its start fails with this reason unless it is empty; its connection state.
  std::string sdkStartError;
  bool sdkConnected = false;

  // Store.
  int characterInUse = 0;
  int animationInUse = 0;
  std::shared_ptr<engine::Texture2D> shirt;

  /// The journal entries that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const;

 private:
  struct Screens;
  struct Ads;
  struct Analytics;
  struct Rest;
  std::unique_ptr<Screens> screens_;
  std::unique_ptr<Ads> ads_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Rest> rest_;
  engine::ScopedSubscription searching_;
  std::function<void()> pendingBonus_;
  std::function<void()> pendingAdvert_;
};

}  // namespace race_tests
