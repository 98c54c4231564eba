#pragma once

#include <exception>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

namespace ZentavoSDK {
/// The SDK's sample scene: starts the SDK and the lotteries, shows a loading screen, then the main screen with the
/// Quib balance and test buttons for the facade (progress, adverts, banner, Quibs, rate-us, reconnect), or an error
/// with a retry button while the SDK is not connected. Space and A enrol in the instant lotteries "test3" and
/// "test". Its log lines start with "ZENTAVO: ".
class ExampleGame : public engine::Behaviour {
  ENGINE_TYPE(ExampleGame)

  /// The instant lottery that Space enrols in.
  static constexpr const char* spaceLottery = "test3";
  /// The instant lottery that A enrols in, and the one whose lock is reported.
  static constexpr const char* keyALottery = "test";

  void Start() override;
  void Update() override;

  /// Shows the loading screen and starts the SDK and the lotteries.
  void Init();
  void IncrementTestQuests();
  void IncrementTestAchievement();
  void ToggleBanner();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void ConnectButtons();
  void OnZentavoInitialized();
  void OnZentavoFailed(const std::exception& error);
  void OnConnectedChanged(bool connected);
  void Enroll(const char* lottery);

  engine::ObjectRef<engine::GameObject> loadingObject;
  engine::ObjectRef<engine::GameObject> mainScreen;
  engine::ObjectRef<engine::Text> quibsAmountText;
  engine::ObjectRef<engine::Text> errorText;
  engine::ObjectRef<engine::Button> incrementQuestButton;
  engine::ObjectRef<engine::Button> incrementAchievementButton;
  engine::ObjectRef<engine::Button> showProgressButton;
  engine::ObjectRef<engine::Button> watchRewardedAdButton;
  engine::ObjectRef<engine::Button> watchInterstitialAdButton;
  engine::ObjectRef<engine::Button> toggleBanner;
  engine::ObjectRef<engine::Button> retryButton;
  engine::ObjectRef<engine::Button> showRateUs;
  engine::ObjectRef<engine::Button> spendQuib;

  engine::ScopedSubscription connected;
  engine::ScopedSubscription quibs;
  engine::ScopedSubscription lotteryChanged;
};
}  // namespace ZentavoSDK
