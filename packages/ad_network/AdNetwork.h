#pragma once

#include "packages/ad_network/AdPosition.h"
#include "packages/ad_network/BannerView.h"
#include "packages/ad_network/FullScreenAd.h"

#include <functional>
#include <memory>
#include <string>

namespace packages::ad_network {
/// The ad network's client: it makes the ad objects of ad units. The program installs the one the game uses
/// (`SetCurrent`); tests hand theirs to the ads module directly. Main thread only.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Starts the network once; `done` runs when it is ready.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual std::shared_ptr<FullScreenAd> CreateRewardedAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<FullScreenAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdPosition position) = 0;

  /// The installed client, or null.
  static AdNetwork* Current();
  /// Installs `network` (null removes it); it must outlive its users.
  static void SetCurrent(AdNetwork* network);
};
}  // namespace packages::ad_network
