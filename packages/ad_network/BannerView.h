#pragma once

#include <functional>
#include <string>

namespace packages::ad_network {
/// A smart-size banner of an ad unit along one edge of the screen. Notifications come on the main thread.
class BannerView {
 public:
  virtual ~BannerView() = default;

  std::function<void(const std::string& message)> onFailedToLoad;
  /// The player opened the banner's ad.
  std::function<void()> onOpening;

  /// Starts loading with a default request; a loaded banner shows unless hidden.
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// Takes the banner off the screen for good.
  virtual void Destroy() = 0;
};
}  // namespace packages::ad_network
