#pragma once

#include "core/interfaces/IWalletManager.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/events/ScopedSubscription.h"
#include "rewards/fortunewheel/FortuneWheelSpin.h"
#include "rewards/lottery/LotteryModels.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/Window.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace ZentavoSDK::FortuneWheel {
/// The screen of the instant lottery "fortune_wheel": the Quibs balance, a wheel of faces, the attempts used and the
/// cooldown. A spin costs a rewarded advert followed by an interstitial; the server draws the prize while the wheel
/// turns, and the wheel stops on the prize's face. A spin that cannot land (no prize comes, or it is on no face)
/// gives up after its time-out with the "generic_error" pop-up. A pause during a cooldown of more than a minute
/// schedules a local notification for its end. Main thread only.
class FortuneWheelWindow : public Corvane::Windows::Window {
  ENGINE_TYPE(FortuneWheelWindow)

 public:
  static constexpr const char* LOTTERY_ID = "fortune_wheel";

  /// Refuses a template without faces to lay out.
  void Init(Corvane::Windows::WindowsManager* windowsManager) override;
  /// Binds the spin button, takes the wallet, starts loading the lotteries and listens for the app's pause.
  void OnAppInitialized() override;
  /// Shows the loading state until the lotteries are ready (loading them again when an earlier load failed), then
  /// draws the wheel.
  void OnStartShowing() override;

  /// The spin: the adverts, then the wheel turns while the server draws.
  void OnSpinClick();
  /// Schedules the notification for the end of a cooldown longer than a minute.
  void OnPause();
  /// Lays the wheel out anew: balance, faces in a new shuffle, texts.
  void Draw();
  /// The cooldown, the spin button's visibility and the attempts used.
  void UpdateTexts();
  /// The balance.
  void UpdateQuibs();
  /// The face values of a new drawing, in the order they are laid out; also kept in `numbersBuffer`.
  const std::vector<std::int32_t>& GetRewards();

  /// Turns the wheel to `angle` and refreshes the texts once per second of cooldown.
  void Update() override;

  /// The wheel's rotation, degrees.
  float Angle() const { return angle; }
  /// The prize of the running spin; 0 while none has arrived.
  std::int32_t Reward() const { return reward; }
  /// The faces' values as laid out.
  const std::vector<std::int32_t>& Faces() const { return numbersBuffer; }
  /// The running or last spin.
  const FortuneWheelSpin& Spin() const { return spin; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine SpinRoutine();
  void OnAdvertsDone(bool rewarded);
  void OnEnrolled(const Lottery::Models::LotteryResult& result);
  /// Closes the wheel and tells the player the spin went wrong.
  void ShowSpinError();
  void SetSpinInteractable(bool interactable);
  static void SetShown(engine::GameObject* object, bool shown);

  // Set in the window's template.
  engine::ObjectRef<engine::GameObject> loadingState;
  engine::ObjectRef<engine::GameObject> readyState;
  engine::ObjectRef<Corvane::Utils::UI::ElementSet> rewardSet;
  std::int32_t rewardsAmount = 8;
  float maxSpinSpeed = 720;
  float spinAcceleration = 25;
  /// The longest the wheel waits for a prize it can land on before it gives up.
  float spinTimeoutSeconds = 20;
  engine::ObjectRef<engine::Text> quibsText;
  engine::ObjectRef<engine::Text> limitText;
  engine::ObjectRef<engine::Text> cooldownText;
  engine::ObjectRef<engine::Button> spinButton;

  float angle = 0;
  std::int32_t reward = 0;
  std::optional<std::chrono::seconds> updatedCooldown;
  Corvane::Core::IWalletManager* wallet = nullptr;
  std::vector<std::int32_t> numbersBuffer;

  FortuneWheelSpin spin{FortuneWheelSpin::Settings{}};
  engine::RoutineHandle spinRoutine;
  /// The wait for the lotteries of the latest showing.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> drawWait;
  engine::ScopedSubscription pauseSubscription;
};
}  // namespace ZentavoSDK::FortuneWheel
