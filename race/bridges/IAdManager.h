#pragma once

#include <functional>

/// The advert bridge as the race flow uses it.
class IAdManager {
 public:
  virtual ~IAdManager() = default;

  /// Shows an interstitial when one may be shown and calls `closeCallback` exactly once, at once when none is shown,
  /// else when the advert has settled, whatever its outcome.
  virtual void showInterstitial(std::function<void()> closeCallback) = 0;
  /// Interstitials can be shown at all.
  virtual bool _interstitialAvailable() const = 0;
  /// Shows a rewarded advert and runs `rewardAction` only when it was watched to its reward; a refused, cancelled
  /// or missing advert runs nothing.
  virtual void showRewarded(std::function<void()> rewardAction) = 0;
  /// Rewarded buttons are offered only while this answers true.
  virtual bool isRewardedReady() const = 0;
};
