/*
 * Opens the wheel window on a click and runs one coroutine that writes the remaining cooldown into
 * the button's text. Enabling the button and closing the window both lead to StartCooldown, which
 * replaces the running coroutine. The coroutine first waits for the lotteries, because Instant()
 * throws until they are ready, and then asks the instant lottery handler for the time left.
 */
#include "rewards/fortunewheel/ShowFortuneWheelButton.h"

#include "core/app/App.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/assets/FieldVisitor.h"
#include "rewards/fortunewheel/FortuneWheelWindow.h"
#include "rewards/lottery/Lottery.h"
#include "ui/utils/UIExtentions.h"

#include <chrono>

namespace ZentavoSDK::FortuneWheel {
void ShowFortuneWheelButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  Corvane::Core::IApp* app = Corvane::Core::App<>::Core();
  Corvane::Core::IWindowsManager* windows = app != nullptr ? app->WindowsManager() : nullptr;
  if (windows == nullptr) return;
  Corvane::Core::IWindow* window = windows->Show<FortuneWheelWindow>();
  if (window == nullptr) return;
  // The button may be destroyed while the window is open, so the callback holds an ObjectRef and
  // does nothing when it no longer resolves.
  window->HidePromise()->Done([self = engine::ObjectRef<ShowFortuneWheelButton>(this)] {
    if (ShowFortuneWheelButton* button = self.Get()) button->StartCooldown();
  });
}

void ShowFortuneWheelButton::OnEnable() { StartCooldown(); }

void ShowFortuneWheelButton::StartCooldown() {
  engine::Text* text = cooldownText.Get();
  if (text == nullptr) return;
  // Without this, a second start would leave two loops writing to the same text.
  StopAllCoroutines();
  text->SetText("...");
  StartCoroutine(CooldownRoutine());
}

engine::Routine ShowFortuneWheelButton::CooldownRoutine() {
  using Lotteries = Lottery::Lottery;
  while (!Lotteries::Initialized()) co_await engine::NextFrame{};
  if (!Lotteries::Instant().IsOnCooldown(FortuneWheelWindow::LOTTERY_ID)) {
    if (engine::Text* text = cooldownText.Get()) text->SetText("");
    co_return;
  }
  for (std::chrono::seconds left = Lotteries::Instant().GetLotteryCooldown(FortuneWheelWindow::LOTTERY_ID);
       left > std::chrono::seconds(0);) {
    // Resolved again on each pass, because the text can be destroyed during the wait.
    engine::Text* text = cooldownText.Get();
    if (text == nullptr) co_return;
    text->SetText(Corvane::Utils::UI::UIExtentions::ToTimerString(static_cast<std::int64_t>(left.count())));
    left = Lotteries::Instant().GetLotteryCooldown(FortuneWheelWindow::LOTTERY_ID);
    co_await engine::WaitForSecondsRealtime{1};
  }
}

void ShowFortuneWheelButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("cooldownText", cooldownText);
}
}  // namespace ZentavoSDK::FortuneWheel
