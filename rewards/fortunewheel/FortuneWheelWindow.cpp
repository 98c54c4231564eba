/*
 * Runs the wheel's screen from loading to result. Showing it waits for the lotteries and then
 * draws the faces. A click is paid for with adverts, after which two things run side by side: a
 * coroutine stepping the spin, and the enrolment whose prize is handed to that spin. They share
 * `reward` and the face values of the last drawing, which must keep the order of the laid-out
 * elements. Update applies the angle to the wheel every frame.
 */
#include "rewards/fortunewheel/FortuneWheelWindow.h"

#include "core/app/App.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/ITimer.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "rewards/fortunewheel/FortuneWheelFaces.h"
#include "rewards/fortunewheel/FortuneWheelReward.h"
#include "rewards/lottery/Lottery.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/utils/UIExtentions.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace ZentavoSDK::FortuneWheel {
namespace {
using Lotteries = Lottery::Lottery;
using namespace std::chrono_literals;

Corvane::Core::IApp* App() { return Corvane::Core::App<>::Core(); }
}  // namespace

void FortuneWheelWindow::Init(Corvane::Windows::WindowsManager* windowsManager) {
  Window::Init(windowsManager);
  // Draw divides 360 by this number, so zero must be refused before anything is drawn.
  if (rewardsAmount < 1) throw std::runtime_error("FortuneWheelWindow needs at least one face (rewardsAmount)");
  // The member starts out with default settings; the template's values replace them here.
  spin = FortuneWheelSpin({maxSpinSpeed, spinAcceleration, spinTimeoutSeconds});
}

void FortuneWheelWindow::OnAppInitialized() {
  Window::OnAppInitialized();
  if (engine::Button* button = spinButton.Get()) button->OnClick().AddListener(this, [this] { OnSpinClick(); });
  wallet = App()->GetModule<Corvane::Core::IWalletManager>();
  Lotteries::Init();
  if (Corvane::Core::IBoot* boot = App()->Boot()) {
    pauseSubscription = boot->OnPaused().SubscribeScoped([self = engine::ObjectRef<FortuneWheelWindow>(this)] {
      if (FortuneWheelWindow* window = self.Get()) window->OnPause();
    });
  }
}

void FortuneWheelWindow::OnStartShowing() {
  Window::OnStartShowing();
  Corvane::Core::ITimer* timer = App()->Timer();
  if (!Lotteries::Initialized()) {
    SetShown(loadingState.Get(), true);
    SetShown(readyState.Get(), false);
    // A load that failed (an offline start) is only run again by a new call.
    Lotteries::Init();
  }
  // Hiding and showing the window during one load would otherwise leave two waits, and each would
  // draw and shuffle the wheel.
  if (drawWait && timer != nullptr) timer->Cancel(drawWait);
  if (timer == nullptr) return;
  drawWait = timer->WaitUntil([] { return Lotteries::Initialized(); });
  drawWait->Done([self = engine::ObjectRef<FortuneWheelWindow>(this)] {
    if (FortuneWheelWindow* window = self.Get()) window->Draw();
  });
}

void FortuneWheelWindow::Draw() {
  UpdateQuibs();
  SetShown(loadingState.Get(), false);
  SetShown(readyState.Get(), true);
  Corvane::Utils::UI::ElementSet* wheel = rewardSet.Get();
  if (wheel != nullptr) {
    wheel->SetUp<FortuneWheelReward, std::int32_t>(GetRewards());
    wheel->GetTransform()->SetLocalEulerAngles({0, 0, 0});
  }
  SetSpinInteractable(true);
  SetCloseButtonActive(true);
  if (wheel != nullptr) {
    const int step = 360 / rewardsAmount;
    const std::vector<FortuneWheelReward*> faces = wheel->GetActiveElements<FortuneWheelReward>();
    for (std::size_t k = 0; k < faces.size(); ++k) {
      if (faces[k] == nullptr) continue;
      // With eight faces the angles are 22, 67, 112 and so on, in whole degrees. The spin aims at
      // the negative of a face's angle, which turns that face to the wheel's zero position.
      const float faceAngle = static_cast<float>(step / 2 + static_cast<int>(k) * step);
      faces[k]->GetTransform()->SetLocalEulerAngles({0, 0, faceAngle});
    }
  }
  UpdateTexts();
}

const std::vector<std::int32_t>& FortuneWheelWindow::GetRewards() {
  // Missing settings give an empty list. The returned reference is to the member, so the next call
  // overwrites what it shows.
  numbersBuffer = FortuneWheelFaces::Of(Lotteries::Instant().GetConfig(LOTTERY_ID), rewardsAmount);
  return numbersBuffer;
}

void FortuneWheelWindow::UpdateQuibs() {
  if (engine::Text* text = quibsText.Get(); text != nullptr && wallet != nullptr) {
    text->SetText(std::to_string(wallet->Credits().Value()));
  }
}

void FortuneWheelWindow::UpdateTexts() {
  Lottery::InstantLotteryHandler& instant = Lotteries::Instant();
  const bool onCooldown = instant.IsOnCooldown(LOTTERY_ID);
  const std::chrono::seconds cooldown = instant.GetLotteryCooldown(LOTTERY_ID);
  if (engine::Text* text = cooldownText.Get()) {
    SetShown(text->GetGameObject(), onCooldown);
    text->SetText(Corvane::Utils::UI::UIExtentions::ToTimerString(static_cast<std::int64_t>(cooldown.count())));
  }
  // Baseline for the comparison in Update. It is zero when no cooldown runs, so a remaining time
  // of zero or more triggers no refresh there.
  updatedCooldown = onCooldown ? cooldown : 0s;
  if (engine::Button* button = spinButton.Get()) SetShown(button->GetGameObject(), !onCooldown);
  if (engine::Text* text = limitText.Get()) {
    const Lottery::Configs::InstantLotteryConfig* config = instant.GetConfig(LOTTERY_ID);
    const std::int32_t maximum = config != nullptr ? config->maximumAttempts : 0;
    // Shows attempts used, not left: a maximum of 5 with 3 left reads "2/5".
    text->SetText(fmt::format("{0}/{1}", maximum - instant.GetLotteryAttemptsLeft(LOTTERY_ID), maximum));
  }
}

void FortuneWheelWindow::Update() {
  if (Corvane::Utils::UI::ElementSet* wheel = rewardSet.Get())
    wheel->GetTransform()->SetLocalEulerAngles({0, 0, angle});
  // The baseline is empty until the texts have been written once, so there is nothing to refresh
  // before the first drawing.
  if (!updatedCooldown || !Lotteries::Initialized()) return;
  const std::chrono::seconds current = Lotteries::Instant().GetLotteryCooldown(LOTTERY_ID);
  // Rewrites the texts only after a whole second has passed: from 90 s, nothing happens until 89 s
  // is reached. The drop from 1 to 0 passes too, which lets the spin button come back.
  if (*updatedCooldown - current >= 1s) {
    UpdateTexts();
    updatedCooldown = current;
  }
}

void FortuneWheelWindow::OnSpinClick() {
  // Blocks a second click while the adverts run. Each way out without a spin enables the button
  // again.
  SetSpinInteractable(false);
  // The last spin's prize must go, because the coroutine passes this value to the new spin.
  reward = 0;
  Corvane::Core::IAdsManager* ads = App()->GetModule<Corvane::Core::IAdsManager>();
  if (ads == nullptr) {
    // No advert can pay for the spin.
    SetSpinInteractable(true);
    return;
  }
  const engine::ObjectRef<FortuneWheelWindow> self(this);
  ads->ShowRewardedWithLoadingWindow(LOTTERY_ID)->Always([self, ads](const bool& rewarded) {
    // How the interstitial ends does not matter; only `rewarded` decides whether the wheel spins.
    ads->ShowInterstitial(LOTTERY_ID)->Always([self, rewarded] {
      if (FortuneWheelWindow* window = self.Get()) window->OnAdvertsDone(rewarded);
    });
  });
}

void FortuneWheelWindow::OnAdvertsDone(bool rewarded) {
  if (!rewarded) {
    SetSpinInteractable(true);
    return;
  }
  // The wheel starts before the enrolment is sent, so it is already turning while the prize is
  // awaited.
  spinRoutine = StartCoroutine(SpinRoutine());
  Corvane::Core::ITimer* timer = App()->Timer();
  // Without a timer no enrolment is made, and the spin ends through its time-out. An enrolment
  // that rejects ends the same way, as no prize arrives.
  if (timer == nullptr) return;
  timer->WaitUntil([] { return Lotteries::Initialized(); })->Done([self = engine::ObjectRef<FortuneWheelWindow>(this)] {
    Lotteries::Instant().Enroll(LOTTERY_ID)->Done([self](const Lottery::Models::LotteryResult& result) {
      if (FortuneWheelWindow* window = self.Get()) window->OnEnrolled(result);
    });
  });
}

void FortuneWheelWindow::OnEnrolled(const Lottery::Models::LotteryResult& result) {
  if (result.type != Lottery::Models::LotteryResultType::Success) {
    // This spin will never get its prize.
    StopCoroutine(spinRoutine);
    ShowSpinError();
    return;
  }
  // Kept in the window as well as in the spin, since starting the spin wipes a prize that arrived
  // before it.
  reward = result.rewardAmount;
  spin.SetReward(reward);
}

engine::Routine FortuneWheelWindow::SpinRoutine() {
  SetCloseButtonActive(false);
  co_await engine::NextFrame{};
  // The fixed step makes each frame's speed change equal, whatever the frame rate. The random 1 to
  // 3 seconds is the least cruise, so a fast answer does not stop the wheel at once.
  spin.Start(engine::Time::FixedDeltaTime(), engine::Random::Range(1.0F, 3.0F));
  spin.SetReward(reward);  // it may have come during the first frame
  for (;;) {
    const FortuneWheelSpin::Phase phase = spin.Step(engine::Time::UnscaledDeltaTime(), numbersBuffer, angle);
    if (phase == FortuneWheelSpin::Phase::Stopped) break;
    if (phase == FortuneWheelSpin::Phase::TimedOut) {
      ShowSpinError();
      co_return;
    }
    co_await engine::NextFrame{};
  }
  if (Corvane::Utils::UI::ElementSet* wheel = rewardSet.Get(); wheel != nullptr && spin.WinningFace()) {
    const std::vector<FortuneWheelReward*> faces = wheel->GetActiveElements<FortuneWheelReward>();
    // The winning index comes from the face values, so it is checked against the elements actually
    // active.
    if (*spin.WinningFace() < faces.size() && faces[*spin.WinningFace()] != nullptr) {
      faces[*spin.WinningFace()]->SetVictorious();
    }
  }
  // Cooldown, attempts and balance are refreshed only after the wheel has landed, so they do not
  // give the result away during the turn.
  UpdateTexts();
  SetSpinInteractable(true);
  SetCloseButtonActive(true);
  UpdateQuibs();
}

// Leaves the spin and close buttons as the spin left them; the Draw of the next showing enables
// both again.
void FortuneWheelWindow::ShowSpinError() {
  Hide();
  if (Corvane::Core::IWindowsManager* windows = App()->WindowsManager()) {
    windows->Show<Corvane::Windows::PopUpWindow, std::string>("generic_error");
  }
}

void FortuneWheelWindow::OnPause() {
  if (!Lotteries::Initialized()) return;
  Lottery::InstantLotteryHandler& instant = Lotteries::Instant();
  if (!instant.IsOnCooldown(LOTTERY_ID)) return;
  const std::chrono::seconds cooldown = instant.GetLotteryCooldown(LOTTERY_ID);
  // A cooldown of 90 s schedules a notification 90 s ahead, while one of exactly 60 s schedules
  // none.
  if (cooldown <= 60s) return;
  if (auto* notifications = App()->GetModule<Corvane::Core::INotificationsManager>()) {
    notifications->ScheduleDefault("fortune_wheel_notification", "fortune_wheel_notification_message",
                                   static_cast<std::int64_t>(cooldown.count()));
  }
}

void FortuneWheelWindow::SetSpinInteractable(bool interactable) {
  if (engine::Button* button = spinButton.Get()) button->SetInteractable(interactable);
}

void FortuneWheelWindow::SetShown(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Lists the values set in the template; the state of a running spin, such as `angle` and `reward`,
// stays out.
void FortuneWheelWindow::Describe(engine::FieldVisitor& visitor) {
  Window::Describe(visitor);
  visitor.Field("loadingState", loadingState);
  visitor.Field("readyState", readyState);
  visitor.Field("rewardSet", rewardSet);
  visitor.Field("rewardsAmount", rewardsAmount);
  visitor.Field("maxSpinSpeed", maxSpinSpeed);
  visitor.Field("spinAcceleration", spinAcceleration);
  visitor.Field("spinTimeoutSeconds", spinTimeoutSeconds);
  visitor.Field("quibsText", quibsText);
  visitor.Field("limitText", limitText);
  visitor.Field("cooldownText", cooldownText);
  visitor.Field("spinButton", spinButton);
}
}  // namespace ZentavoSDK::FortuneWheel
