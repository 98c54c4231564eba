#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "race/bridges/IAdManager.h"
#include "screens/bridge/MyBricklyEvents.h"

/// The game's advert bridge: rewarded adverts and interstitials go to the rewards SDK, with the bridge's own pacing
/// of no interstitial in the first `interstitialCooldown` seconds of real time after the first bridge was created.
/// The scene holds one; the first one created is the one in use, and while it lives it is the race's advert and
/// game-event bridge.
class AdManager : public engine::Behaviour, public IAdManager {
  ENGINE_TYPE(AdManager)

  /// The bridge in use, or null.
  static AdManager* instance() { return instance_.Get(); }

  /// Seconds after the first bridge's creation during which every interstitial request is skipped.
  static inline float interstitialCooldown = 30.0f;
  /// Added to `interstitialCooldown` at each interstitial asked of the SDK; nothing changes it from 0.
  static inline float adIntervalChange = 0.0f;
  /// Real seconds since start-up at the first bridge's creation; taken once per process.
  static inline float _lastInterstitialTime = 0.0f;

  /// The close callback of the latest interstitial request, until a skipped request has run it.
  std::function<void()> interstitialCloseCallback;

  /// The first bridge becomes the one in use and, once per process, starts the interstitial pacing.
  void Awake() override;
  /// Starts the rewards bridge (`MyBrickly::Init`).
  void Start() override;
  void OnDestroy() override;

  /// Shows a rewarded advert; `rewardAction` runs only when the player earned the reward, which is then reported.
  void showRewarded(std::function<void()> rewardAction) override;
  /// Asks for an interstitial and runs `closeCallback` (which may be empty) exactly once: at once when the pacing
  /// skips the request, else when the SDK's interstitial settles, shown, refused or failed.
  void showInterstitial(std::function<void()> closeCallback) override;
  /// The stored no-ads flag; the SDK is not asked.
  bool isRewardedReady() const override;
  /// The pacing lets an interstitial through now.
  static bool canShowInterstitialAd();
  /// The SDK has an interstitial ready.
  bool _interstitialAvailable() const override;

  /// Forgets the bridge in use and restores the pacing's start values. Tests only.
  static void ResetForTests();

 private:
  static inline engine::ObjectRef<AdManager> instance_;
  static inline bool pacingStarted_ = false;
  MyBricklyEvents events_;
};
