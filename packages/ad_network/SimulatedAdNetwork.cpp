/*
 * Plays rewarded, interstitial and banner ads by itself, driven by Tick, which a driver object
 * calls with each frame's time. The ads hand their work to the network: StartLoad queues a timed
 * load, Post a notification for the next tick, and Present puts a full-screen ad on an overlay.
 * Tick runs posted notifications, then the loads that are due, then advances the shown ad. An ad
 * may outlive the network, so it holds a weak pointer to the alive flag and tests it before using
 * the network reference.
 */
#include "packages/ad_network/SimulatedAdNetwork.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "packages/ad_network/AdOverlay.h"
#include "packages/ad_network/SimulatedAdDriver.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace packages::ad_network {

/// A rewarded or interstitial ad of the simulated network.
class SimulatedFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<SimulatedFullScreenAd> {
 public:
  SimulatedFullScreenAd(SimulatedAdNetwork& network, bool rewarded, std::weak_ptr<bool> networkAlive)
      : network(network), rewarded(rewarded), networkAlive(std::move(networkAlive)) {}

  void Load() override {
    // A second call while a load is running is ignored, so one load gives one answer.
    if (networkAlive.expired() || loading) return;
    loading = true;
    std::weak_ptr<SimulatedFullScreenAd> self = weak_from_this();
    network.StartLoad([self](bool filled) {
      auto ad = self.lock();
      if (ad == nullptr) return;
      // Both flags are set before the callbacks, so onLoaded may call Show and onFailedToLoad may
      // call Load again.
      ad->loading = false;
      ad->loaded = filled;
      if (filled) {
        if (ad->onLoaded) ad->onLoaded();
      } else if (ad->onFailedToLoad) {
        ad->onFailedToLoad("No fill");
      }
    });
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    if (networkAlive.expired()) return;
    // The posted actions hold the ad strongly, so it still gets its failure notice if the owner
    // lets go of it before the next tick.
    std::shared_ptr<SimulatedFullScreenAd> self = shared_from_this();
    if (!loaded) {
      network.Post([self] {
        if (self->onFailedToShow) self->onFailedToShow("The ad is not loaded");
      });
      return;
    }
    // Spent even when Present refuses: an ad turned away because another is showing has to be
    // loaded again.
    loaded = false;
    if (!network.Present(self)) {
      network.Post([self] {
        if (self->onFailedToShow) self->onFailedToShow("Another ad is showing");
      });
    }
  }

  bool IsRewarded() const { return rewarded; }

 private:
  SimulatedAdNetwork& network;
  bool rewarded;
  std::weak_ptr<bool> networkAlive;
  bool loading = false;
  bool loaded = false;
};

/// A banner strip of the simulated network.
class SimulatedBanner : public BannerView, public std::enable_shared_from_this<SimulatedBanner> {
 public:
  SimulatedBanner(SimulatedAdNetwork& network, AdPosition position, std::weak_ptr<bool> networkAlive)
      : network(network), position(position), networkAlive(std::move(networkAlive)) {}
  ~SimulatedBanner() override { Destroy(); }

  void Load() override {
    if (networkAlive.expired() || destroyed) return;
    std::weak_ptr<SimulatedBanner> self = weak_from_this();
    network.StartLoad([self](bool filled) {
      auto banner = self.lock();
      if (banner == nullptr || banner->destroyed) return;
      if (!filled) {
        if (banner->onFailedToLoad) banner->onFailedToLoad("No fill");
        return;
      }
      if (banner->strip.Get() == nullptr) banner->MakeStrip();
    });
  }
  void Show() override {
    // Remembered even without a strip, so a Hide or Show before the load ends decides how the
    // strip first appears.
    hidden = false;
    if (engine::GameObject* object = strip.Get()) object->SetActive(true);
  }
  void Hide() override {
    hidden = true;
    if (engine::GameObject* object = strip.Get()) object->SetActive(false);
  }
  void Destroy() override {
    // Set for good, so a load still pending cannot bring the strip back.
    destroyed = true;
    if (engine::GameObject* object = strip.Get()) engine::Object::Destroy(object);
    strip = nullptr;
  }

 private:
  void MakeStrip() {
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("[Simulated banner]");
    engine::Object::DontDestroyOnLoad(canvas);
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(900);
    engine::GameObject* bar = engine::GameObject::Create<engine::RectTransform>("Bar", canvas->GetTransform());
    auto* rect = static_cast<engine::RectTransform*>(bar->GetTransform());
    // The edge serves as both anchor and pivot, so the bar grows inwards: at the top (1) its 120
    // units reach down, at the bottom (0) they reach up.
    const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    rect->SetAnchors({0, edge}, {1, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetSizeDelta({0, 120});
    bar->AddComponent<engine::Image>()->SetColor({0.2f, 0.25f, 0.3f, 1.0f});
    auto* label = bar->AddComponent<engine::Text>();
    label->SetText("Simulated banner");
    label->SetFontSize(44);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    strip = canvas;
    canvas->SetActive(!hidden);
  }

  SimulatedAdNetwork& network;
  AdPosition position;
  std::weak_ptr<bool> networkAlive;
  engine::ObjectRef<engine::GameObject> strip;
  bool hidden = false;
  bool destroyed = false;
};

namespace {
/// The overlay's line under the title with `left` seconds of the ad to run.
std::string StatusText(const SimulatedFullScreenAd& ad, float left) {
  if (left > 0) {
    // Rounds up, so 4.2 seconds left reads "Reward in 5" and the countdown never shows 0.
    const int seconds = static_cast<int>(std::ceil(left));
    return ad.IsRewarded() ? fmt::format("Reward in {}", seconds) : fmt::format("{}", seconds);
  }
  return ad.IsRewarded() ? "Reward earned" : "";
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : settings(settings), generator(settings.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  *alive = false;
  overlay.reset();
  if (SimulatedAdDriver* ticking = driver.Get()) {
    // The callback captures this network, so it is dropped before the driver's object is
    // destroyed, in case another Update comes first.
    ticking->tick = nullptr;
    engine::Object::Destroy(ticking->GetGameObject());
  }
}

void SimulatedAdNetwork::EnsureDriver() {
  // Each create method calls this too, so ads tick without Initialize, and a driver the engine has
  // destroyed is made again.
  if (driver.Get() != nullptr) return;
  engine::GameObject* holder = engine::GameObject::Create("[Simulated ad network]");
  engine::Object::DontDestroyOnLoad(holder);
  SimulatedAdDriver* ticking = holder->AddComponent<SimulatedAdDriver>();
  ticking->tick = [this](float seconds) { Tick(seconds); };
  driver = ticking;
}

void SimulatedAdNetwork::Initialize(std::function<void()> done) {
  EnsureDriver();
  if (done) Post(std::move(done));
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& /*adUnitId*/) {
  EnsureDriver();
  return std::make_shared<SimulatedFullScreenAd>(*this, true, alive);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string& /*adUnitId*/) {
  EnsureDriver();
  return std::make_shared<SimulatedFullScreenAd>(*this, false, alive);
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& /*adUnitId*/, AdPosition position) {
  EnsureDriver();
  return std::make_shared<SimulatedBanner>(*this, position, alive);
}

void SimulatedAdNetwork::Post(std::function<void()> action) { posted.push_back(std::move(action)); }

void SimulatedAdNetwork::StartLoad(std::function<void(bool)> settle) {
  loads.push_back({settings.loadLatency, std::move(settle)});
}

bool SimulatedAdNetwork::Present(const std::shared_ptr<SimulatedFullScreenAd>& ad) {
  if (showing != nullptr) return false;
  showing = ad;
  shownFor = 0;
  rewardGranted = false;
  // Still true from the previous ad's close; left so, the new ad would close on its first tick.
  closeTapped = false;
  overlay = std::make_unique<AdOverlay>(ad->IsRewarded() ? "Rewarded ad" : "Ad", [this] { TapClose(); });
  Post([ad] {
    if (ad->onOpening) ad->onOpening();
  });
  overlay->SetStatus(StatusText(*ad, ad->IsRewarded() ? settings.rewardedDuration : settings.interstitialDuration));
  return true;
}

// Only marks the tap for Tick to act on: closing here would destroy the overlay while its own
// button's callback is running.
void SimulatedAdNetwork::TapClose() {
  if (showing != nullptr) closeTapped = true;
}

void SimulatedAdNetwork::Tick(float seconds) {
  // Loads and posted notifications first, each in the order it was started.
  std::vector<std::function<void()>> due = std::exchange(posted, {});
  for (auto& action : due) action();
  // Due loads are moved out before any settles, since a callback may start a load and so change
  // the list. With a latency of 1 and ticks of 0.4 seconds, a load settles on the third tick.
  std::vector<PendingLoad> settled;
  for (auto it = loads.begin(); it != loads.end();) {
    it->remaining -= seconds;
    if (it->remaining <= 0) {
      settled.push_back(std::move(*it));
      it = loads.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : settled) {
    // The draw is at least 0 and below 1, so a fill rate of 0.25 fills about one load in four and
    // 0 fills none.
    const bool filled = std::uniform_real_distribution<float>(0.0f, 1.0f)(generator) < settings.fillRate;
    load.settle(filled);
  }
  if (showing == nullptr) return;

  shownFor += seconds;
  const float duration = showing->IsRewarded() ? settings.rewardedDuration : settings.interstitialDuration;
  const float left = duration - shownFor;
  // Granted once, and before the close below, so a tap in the tick that ends the countdown still
  // earns the reward.
  if (showing->IsRewarded() && left <= 0 && !rewardGranted) {
    rewardGranted = true;
    if (showing->onUserEarnedReward) showing->onUserEarnedReward();
  }
  if (overlay != nullptr) overlay->SetStatus(StatusText(*showing, left));
  if (closeTapped) {
    // Cleared before onClosed, so that callback can show another ad at once, while the local
    // pointer keeps this one alive through the call.
    std::shared_ptr<SimulatedFullScreenAd> closed = std::exchange(showing, nullptr);
    overlay.reset();
    if (closed->onClosed) closed->onClosed();
  }
}
}  // namespace packages::ad_network
