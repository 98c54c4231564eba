#pragma once

#include "engine/core/ObjectRef.h"
#include "packages/ad_network/AdNetwork.h"
#include "packages/ad_network/SimulatedAdSettings.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace packages::ad_network {
class AdOverlay;
class SimulatedAdDriver;
class SimulatedBanner;
class SimulatedFullScreenAd;

/// An ad network that needs no outside service: a load finds an ad with the configured fill rate after the
/// configured latency; a shown ad covers the game with a full-screen overlay that counts down, grants the reward of a
/// rewarded ad when the countdown ends, and closes when the player taps its close button (an early close earns
/// nothing). Banners are strips along the top or bottom edge. Every notification comes from the engine's Update on
/// the main thread, never inside the call that caused it. One full-screen ad shows at a time.
class SimulatedAdNetwork : public AdNetwork {
 public:
  explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  void Initialize(std::function<void()> done) override;
  std::shared_ptr<FullScreenAd> CreateRewardedAd(const std::string& adUnitId) override;
  std::shared_ptr<FullScreenAd> CreateInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdPosition position) override;

  const SimulatedAdSettings& Settings() const { return settings; }
  /// A full-screen ad is on screen.
  bool IsShowing() const { return showing != nullptr; }
  /// What the player's tap on the close button does.
  void TapClose();

  /// Advances loads and the shown ad by `seconds` and delivers what came due; the driver calls it every frame.
  void Tick(float seconds);

 private:
  friend class SimulatedFullScreenAd;
  friend class SimulatedBanner;

  /// Runs `action` at the next tick, in order.
  void Post(std::function<void()> action);
  /// Runs `settle(filled)` once a load's latency has passed.
  void StartLoad(std::function<void(bool)> settle);
  /// Puts `ad` on screen; false when another ad is showing.
  bool Present(const std::shared_ptr<SimulatedFullScreenAd>& ad);
  void EnsureDriver();

  struct PendingLoad {
    float remaining;
    std::function<void(bool)> settle;
  };

  SimulatedAdSettings settings;
  std::mt19937_64 generator;
  std::vector<PendingLoad> loads;
  std::vector<std::function<void()>> posted;
  std::shared_ptr<SimulatedFullScreenAd> showing;
  std::unique_ptr<AdOverlay> overlay;
  float shownFor = 0;
  bool rewardGranted = false;
  bool closeTapped = false;
  engine::ObjectRef<SimulatedAdDriver> driver;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
}  // namespace packages::ad_network
