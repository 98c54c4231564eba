#include "screens/bridge/AdManager.h"

#include <memory>
#include <utility>

#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "race/bridges/Bridge.h"
#include "race/progress/Values.h"
#include "rewards/facade/ZentavoFacade.h"
#include "screens/analytics/FireBase.h"
#include "screens/bridge/MyBrickly.h"

using engine::Log;
using ZentavoSDK::ZentavoFacade;

void AdManager::Awake() {
  if (instance_) return;
  instance_ = this;
  if (!pacingStarted_) {
    pacingStarted_ = true;
    _lastInterstitialTime = engine::Time::RealtimeSinceStartup();
  }
  Bridge<IAdManager>::Install(this);
  Bridge<IMyBrickly>::Install(&events_);
}

void AdManager::Start() { MyBrickly::Init(); }

void AdManager::OnDestroy() {
  // The bridges go with this object even when the process state forgot it first (a game session's end resets it
  // before its engine tears the scene down): a bridge left behind would point at a destroyed object.
  Bridge<IAdManager>::Uninstall(this);
  Bridge<IMyBrickly>::Uninstall(&events_);
  if (instance_.Get() == this) instance_ = nullptr;
}

void AdManager::showRewarded(std::function<void()> rewardAction) {
  Log::Info("************ SHOWING REWARDED*************");
  ZentavoFacade::ShowRewardedAd("", false)->Done([rewardAction = std::move(rewardAction)](const bool& success) {
    if (!success) return;
    if (rewardAction) rewardAction();
    MyBrickly::LogEvent(MyBrickly::Event::AdReward, "");
  });
}

void AdManager::showInterstitial(std::function<void()> closeCallback) {
  if (FireBase* firebase = FireBase::Instance()) firebase->InterestialAdRequest();
  Log::Info("showInterstitial called");
  interstitialCloseCallback = closeCallback;
  if (!canShowInterstitialAd()) {
    Log::Info("... but cooldown is not reached");
    std::function<void()> callback = std::move(interstitialCloseCallback);
    interstitialCloseCallback = nullptr;
    if (callback) callback();
    return;
  }
  Log::Info("Do SHOW ADS");
  interstitialCooldown += adIntervalChange;
  MyBrickly::LogEvent(MyBrickly::Event::Interstitial, "");
  // The promise settles once, so `Always` runs the callback exactly once whichever way it ends.
  ZentavoFacade::ShowInterstitial("")->Always([callback = std::move(closeCallback)] {
    if (callback) callback();
  });
}

bool AdManager::isRewardedReady() const { return Values::NoAds(); }

bool AdManager::canShowInterstitialAd() {
  return engine::Time::RealtimeSinceStartup() - _lastInterstitialTime >= interstitialCooldown;
}

bool AdManager::_interstitialAvailable() const { return MyBrickly::AdIntersitialReady(); }

void AdManager::ResetForTests() {
  instance_ = nullptr;
  pacingStarted_ = false;
  interstitialCooldown = 30.0f;
  adIntervalChange = 0.0f;
  _lastInterstitialTime = 0.0f;
}
