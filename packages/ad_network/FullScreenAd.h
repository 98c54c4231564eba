#pragma once

#include <functional>
#include <string>

namespace packages::ad_network {
/// One rewarded or interstitial ad of an ad unit: load it, then show it once. The owner sets the notifications it
/// wants before it loads; the network calls them on the main thread. An interstitial never earns a reward.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  /// The ad covers the screen.
  std::function<void()> onOpening;
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void()> onUserEarnedReward;
  /// The ad has left the screen.
  std::function<void()> onClosed;

  /// Starts loading with a default request; ends in `onLoaded` or `onFailedToLoad`.
  virtual void Load() = 0;
  /// Loaded and not yet shown.
  virtual bool IsLoaded() const = 0;
  /// Shows the loaded ad; ends in `onClosed`, or in `onFailedToShow` when it cannot show.
  virtual void Show() = 0;
};
}  // namespace packages::ad_network
