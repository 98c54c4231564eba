#pragma once

#include <functional>

/// The advert bridge as the race flow and the screens use it.
class IAdManager {
 public:
  virtual ~IAdManager() = default;

  /// Shows an interstitial when one may be shown and calls `closeCallback` exactly once, at once when none is shown,
  /// else when the advert has settled, whatever its outcome.
  virtual void showInterstitial(std::function<void()> closeCallback) = 0;
  /// Interstitials can be shown at all.
  virtual bool _interstitialAvailable() const = 0;
  /// Shows a rewarded advert and calls `rewardAction` only once the player has watched it through; an advert that
  /// is not available, fails or is cancelled calls nothing.
  virtual void showRewarded(std::function<void()> rewardAction) = 0;
  /// The stored no-ads flag; the screens offer their optional rewarded buttons only while it is set.
  virtual bool isRewardedReady() const = 0;
};
