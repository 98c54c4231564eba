/*
 * Follows one promise per show: success hides the window, failure swaps the spinner for the error
 * panel. `OnStartShowing` undoes what `ShowError` changed, so the window can be shown again after
 * a failure. The show number held by the callbacks keeps an earlier operation from touching a
 * later show.
 */
#include "ui/messages/ProcessWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"

namespace Corvane::Windows {
void ProcessWindow::OnStartShowing(const Core::Ref<Core::IPromise<>>& operation) {
  if (errorPanel.Get() != nullptr) errorPanel->SetActive(false);
  SetCloseButtonActive(false);
  if (progressIcon.Get() != nullptr) progressIcon->GetGameObject()->SetActive(true);
  if (processPanel.Get() != nullptr) processPanel->SetActive(true);
  // Counted before the null check, so a show without an operation also outdates the callbacks of
  // the one before.
  const std::uint64_t show = ++shows;
  if (operation == nullptr) return;
  engine::ObjectRef<ProcessWindow> self(this);
  operation->Done([self, show] {
    if (self.Get() != nullptr && self->shows == show) self->Hide();
  });
  operation->Catch([self, show](const Core::Error& /*error*/) {
    if (self.Get() != nullptr && self->shows == show) self->ShowError();
  });
}

void ProcessWindow::ShowError() {
  if (progressIcon.Get() != nullptr) progressIcon->GetGameObject()->SetActive(false);
  if (errorPanel.Get() != nullptr) errorPanel->SetActive(true);
  SetCloseButtonActive(true);
  if (processPanel.Get() != nullptr) processPanel->SetActive(false);
}

void ProcessWindow::Update() {
  if (progressIcon.Get() == nullptr) return;
  // A frame of 0.02 seconds turns it by 7.2 degrees; unscaled time keeps it turning while game
  // time stands still.
  progressIcon->Rotate({0.0f, 0.0f, 360.0f * engine::Time::UnscaledDeltaTime()});
}

void ProcessWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("errorPanel", errorPanel);
  visitor.Field("progressIcon", progressIcon);
  visitor.Field("processPanel", processPanel);
}
}  // namespace Corvane::Windows
