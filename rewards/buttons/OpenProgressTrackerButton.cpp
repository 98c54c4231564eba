/*
 * Opens the progress window from a scene button when the tracker exists and the platform-client
 * gate is open. The test is made once the modules are initialized, to hide the button, and again
 * at each click, which can come before that.
 */
#include "rewards/buttons/OpenProgressTrackerButton.h"

#include "core/app/App.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK::UI {
namespace {
Corvane::Core::IProgressTracker* Tracker() {
  Corvane::Core::IApp* app = Corvane::Core::App<>::Core();
  return app != nullptr ? app->GetModule<Corvane::Core::IProgressTracker>() : nullptr;
}
}  // namespace

void OpenProgressTrackerButton::OnEnable() {
  engine::ObjectRef<OpenProgressTrackerButton> self(this);
  Corvane::Core::App<>::WaitForState(Corvane::Core::AppState::ModulesInitialized, [self] {
    // The wait can outlast the button, hence the reference test before its object is touched.
    if (self.Get() == nullptr) return;
    if (Tracker() == nullptr || !Zentavo::IsBricklyInstalled()) self->GetGameObject()->SetActive(false);
  });
}

void OpenProgressTrackerButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  Corvane::Core::IProgressTracker* tracker = Tracker();
  if (tracker == nullptr || !Zentavo::IsBricklyInstalled()) return;
  // The app needs no null test here: a tracker can only have come from an existing app.
  if (Corvane::Core::IWindowsManager* windows = Corvane::Core::App<>::Core()->WindowsManager())
    windows->Show<Corvane::ProgressTracker::UI::ProgressTrackerWindow, Corvane::Core::IProgressTracker*>(tracker);
}
}  // namespace ZentavoSDK::UI
