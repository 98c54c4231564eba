#include "ui/ads/AdLoadingWindow.h"

#include "engine/core/GameObject.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/windows/WindowCover.h"
#include "ui/windows/WindowsManager.h"

#include <stdexcept>

namespace Corvane::Windows {
void AdLoadingWindow::Init(WindowsManager* windowsManager) {
  WindowWithArgsAndResult::Init(windowsManager);
  if (CanBeClosed() || GetComponentInChildren<WindowCover>(true) != nullptr) {
    throw std::runtime_error("AdLoadingWindow must not have a close button or a WindowCover");
  }
}

void AdLoadingWindow::OnStartShowing(const Args& /*arguments*/) {
  ++shows;
  answer.reset();
}

void AdLoadingWindow::OnShown() {
  WindowWithArgsAndResult::OnShown();
  attemptsCounter = Arguments().attemptsCount;
  StartRequest(0.0f);
}

void AdLoadingWindow::SettleUnanswered() { Resolve(answer.value_or(false)); }

void AdLoadingWindow::StartRequest(float delay) {
  // A hidden window starts no wait: its routines would never run.
  if (!IsActiveAndEnabled()) return;
  StartCoroutine(Request(Arguments().placementId, delay, shows));
}

engine::Routine AdLoadingWindow::Request(std::string placementId, float delay, std::uint64_t show) {
  co_await engine::WaitForSecondsRealtime{delay};
  if (show != shows) co_return;
  Core::IAdsManager* ads = Arguments().adsManager;
  Core::Ref<Core::IPromise<Core::RewardedShowResult>> shown = ads != nullptr ? ads->ShowRewarded(placementId) : nullptr;
  if (shown == nullptr) {
    OnResult(Core::RewardedShowResult::Error, show);
    co_return;
  }
  // The answer is taken even after the window has been hidden: a watched or cancelled advert still settles.
  engine::ObjectRef<AdLoadingWindow> self(this);
  shown->Done([self, show](const Core::RewardedShowResult& result) {
    if (AdLoadingWindow* window = self.Get()) window->OnResult(result, show);
  });
  shown->Catch([self, show](const Core::Error& /*error*/) {
    if (AdLoadingWindow* window = self.Get()) window->OnResult(Core::RewardedShowResult::Error, show);
  });
}

void AdLoadingWindow::OnResult(Core::RewardedShowResult result, std::uint64_t show) {
  if (show != shows || Resolved()) return;
  switch (result) {
    case Core::RewardedShowResult::Success:
      Finish(true, false);
      return;
    case Core::RewardedShowResult::Canceled:
      Finish(false, false);
      return;
    case Core::RewardedShowResult::NotReady:
    case Core::RewardedShowResult::Error:
      break;
  }
  if (--attemptsCounter >= 0) {
    StartRequest(Arguments().delayBetweenAttempts);
  } else {
    Finish(false, true);
  }
}

void AdLoadingWindow::Finish(bool value, bool showError) {
  // Kept for a hide that ends inside the call (an animation of no length), which settles the result itself.
  answer = value;
  Hide();
  if (showError) {
    if (WindowsManager* manager = Manager()) manager->Show<PopUpWindow, std::string>("generic_error");
  }
  Resolve(value);
}
}  // namespace Corvane::Windows
