/*
 * Checks the ads module with the settings the game ships, over a simulated ad network. One test
 * follows the configuration links from the mediator to the ad module and starts it; the other
 * draws a rewarded ad in a hidden window and compares pixel counts before, during and after it.
 * The fixture installs process-wide state (dispatcher, type registry, asset root, ad network) that
 * both tests rely on. Time moves by stepping frames, so each wait and each drawn picture needs
 * `Step` calls before it is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/common/GameTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/links/ModuleConfigLink.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "packages/ad_network/SimulatedAdNetwork.h"
#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdmobConfig.h"
#include "services/ads/AdsMediatorConfig.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace {

using Corvane::Ads::AdmobAdsManager;
using Corvane::Ads::AdmobConfig;
using Corvane::Core::PromiseState;
using Corvane::Core::RewardedShowResult;

/// The game's registry and shipped assets, with the simulated ad network installed.
class AdsModuleTest : public testing_support::EngineFixture {
 protected:
  // The dispatcher is reset before it is initialized, so nothing left by an earlier test carries
  // over. The registry and the asset root are in place before a test body loads its first
  // configuration.
  AdsModuleTest() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    packages::ad_network::AdNetwork::SetCurrent(&network);
  }
  // The process-wide pointers lead to `network` and `registry`, which are members. This body runs
  // before members are destroyed, so clearing the pointers here keeps them from dangling.
  ~AdsModuleTest() override {
    packages::ad_network::AdNetwork::SetCurrent(nullptr);
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  // Null when the asset is missing or holds another type, since the cast is checked at run time.
  static std::shared_ptr<AdmobConfig> ShippedConfig() {
    return std::dynamic_pointer_cast<AdmobConfig>(Corvane::Core::ModuleConfigLink("Configs/AdmobConfig").Value());
  }
  void Wait(double seconds) {
    // The loop below allows a microsecond of slack, so rounding in the summed frame times does not
    // cost an extra frame: with `until` at 2.1, a clock at 2.0999995 already counts as arrived.
    const double until = engine::Time::RealtimeSinceStartup() + seconds;
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < until) Step();
  }

  engine::TypeRegistry registry;
  packages::ad_network::SimulatedAdNetwork network;
};

TEST_F(AdsModuleTest, TheShippedMediatorNamesTheAdNetworkModuleWhichRunsOverTheInstalledNetwork) {
  auto mediatorConfig = std::dynamic_pointer_cast<Corvane::Ads::AdsMediatorConfig>(
      Corvane::Core::ModuleConfigLink("Configs/AdsMediatorConfig").Value());
  ASSERT_NE(mediatorConfig, nullptr);
  ASSERT_EQ(mediatorConfig->adManagers.size(), 1u);
  // `module` owns the object that the raw `ads` pointer below refers to, so it has to stay in
  // scope for the rest of the test.
  std::shared_ptr<Corvane::Core::IModule> module =
      Corvane::Core::ModuleLinkResolver::CreateModule(mediatorConfig->adManagers[0]);
  auto* ads = dynamic_cast<AdmobAdsManager*>(module.get());
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(Corvane::Core::Module::GetDependenciesForType(typeid(AdmobAdsManager)).size(), 1u) << "the timer";
  // No frame is stepped between the call and the check, so `Init` has to resolve immediately,
  // without waiting for an ad to load.
  EXPECT_EQ(ads->Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(ads->ActiveAdUnits().rewardedAdUnitId, "ca-app-pub-3940256099942544/5224354917") << "test ads ship on";
  EXPECT_FALSE(ads->IsBannerEnabled());

  Corvane::Core::ModuleLink mediator;
  mediator.implementationType = "AdsMediator";
  mediator.interfaceType = "IAdsManager";
  // The created module is not kept; only its cast to the interface is tested, and it is never
  // initialized.
  EXPECT_NE(dynamic_cast<Corvane::Core::IAdsManager*>(Corvane::Core::ModuleLinkResolver::CreateModule(mediator).get()),
            nullptr);
}

/// Counts the pixels within `tolerance` of `color`.
int Count(const engine::Texture2D& frame, const engine::Color& color, int tolerance = 6) {
  const engine::Color32 want(color);
  int count = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const engine::Color32 got = frame.GetPixel(x, y);
      // All three channels must be within the tolerance, and alpha is ignored. With a tolerance of
      // 6, a channel wanted at 115 accepts 109 to 121.
      count += std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                       std::abs(got.b - want.b) <= tolerance
                   ? 1
                   : 0;
    }
  }
  return count;
}

// The ads module with its shipped settings over the simulated network, drawn in a window: a rewarded ad covers
// the game with its card and close button until the player closes it.
TEST_F(AdsModuleTest, ARewardedAdCoversTheGameWindowUntilThePlayerClosesIt) {
  testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
  // A machine without a display, or one where no window opens, skips the test; a renderer that
  // fails on an open window is a failure.
  if (!display.Available()) GTEST_SKIP() << display.Reason();
  engine::Window::Options options;
  options.hidden = true;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(options, &error);
  if (!window) GTEST_SKIP() << "no window on display " << display.Name() << ": " << error;
  // Declared after `window`, whose raw pointer it takes, so it is destroyed first.
  auto renderer = std::make_unique<engine::Renderer>(Engine(), window.get());
  ASSERT_TRUE(renderer->IsActive()) << renderer->Error();
  const engine::Color sky{0.45f, 0.7f, 0.95f, 1.0f};
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // A plain sky colour fills the empty scene, which makes the share of sky pixels a measure of how
  // much of the game is visible.
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(sky);

  auto* timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
  AdmobAdsManager ads(network, ShippedConfig(), timer);
  ads.Init();
  // The latency comes from the network's own settings, so the wait follows them if they change;
  // the extra 0.1 seconds gets past the exact moment of loading.
  Wait(network.Settings().loadLatency + 0.1);
  ASSERT_TRUE(ads.IsRewardedReady());
  Step();
  std::shared_ptr<engine::Texture2D> before = renderer->ReadFrame();
  ASSERT_TRUE(before);
  // The product is taken before the division, as `9 / 10` alone would be 0 in integers: a 100 x
  // 100 frame needs more than 9000 sky pixels.
  EXPECT_GT(Count(*before, sky), before->Width() * before->Height() * 9 / 10) << "the game shows";

  auto shown = ads.ShowRewarded("general_ad");
  // Waits out the ad's full length without closing it, so the pending check further down shows
  // that elapsed time alone does not settle the promise.
  Wait(network.Settings().rewardedDuration + 0.1);
  Step();
  std::shared_ptr<engine::Texture2D> frame = renderer->ReadFrame();
  ASSERT_TRUE(frame);
  // The variable's folder is used as it stands; without it the pictures go to `test-output/ads`
  // under the working directory.
  const std::filesystem::path out = std::getenv("LEAPRUN_TEST_OUTPUT_DIR") != nullptr
                                        ? std::filesystem::path(std::getenv("LEAPRUN_TEST_OUTPUT_DIR"))
                                        : std::filesystem::path("test-output") / "ads";
  std::filesystem::create_directories(out);
  engine::Screenshot::WritePng(*frame, out / "rewarded-ad.png");
  // The limits scale with the frame: for 10000 pixels, fewer than 100 may be sky and more than
  // 2000 must be card. The close button has a fixed minimum of 500 pixels instead.
  const int area = frame->Width() * frame->Height();
  EXPECT_LT(Count(*frame, sky), area / 100) << "the ad covers the whole game";
  EXPECT_GT(Count(*frame, {0.98f, 0.76f, 0.22f, 1.0f}), area / 5) << "the ad's card";
  EXPECT_GT(Count(*frame, {0.95f, 0.95f, 0.98f, 1.0f}), 500) << "the close button";
  EXPECT_EQ(shown->CurrentState(), PromiseState::Pending);

  // Closes the ad through its own button, found by object name, as a player would; the frames
  // after it let the close reach the promise.
  engine::GameObject::Find("Close")->GetComponent<engine::Button>()->Press();
  Step(3);
  RewardedShowResult result{};
  // The handler is attached after the promise has settled and its result is read without another
  // frame, so the test expects `Done` to call a late handler straight away.
  shown->Done([&](const RewardedShowResult& value) { result = value; });
  EXPECT_EQ(shown->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(result, RewardedShowResult::Success);
  Step();
  std::shared_ptr<engine::Texture2D> after = renderer->ReadFrame();
  EXPECT_GT(Count(*after, sky), after->Width() * after->Height() * 9 / 10) << "the game shows again";
  engine::Screenshot::WritePng(*after, out / "after-ad.png");
}

}  // namespace
