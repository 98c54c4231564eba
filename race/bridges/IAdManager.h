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
};
