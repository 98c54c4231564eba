/*
 * Runs a message box that `OnOkay` can turn into a confirmation. A show passes through `SetArgs`
 * and then `OnStartShowing`; `OnOkay` comes after both, or between them when the show has to wait
 * in the queue. The two flags tell these cases apart, so that the start does not wipe an action
 * meant for it.
 */
#include "ui/messages/PopUpWindow.h"

#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "ui/messages/LocalizedTexts.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Windows {
void PopUpWindow::Init(WindowsManager* windowsManager) {
  WindowWithArgs::Init(windowsManager);
  if (okayButton.Get() != nullptr) okayButton->OnClick().AddListener(this, [this] { OnOkayClicked(); });
  if (cancelButton.Get() != nullptr) cancelButton->OnClick().AddListener(this, [this] { Hide(); });
}

void PopUpWindow::SetArgs(std::string messageKey) {
  WindowsManager* manager = Manager();
  showQueued = manager != nullptr && (manager->IsShowingAnimation() || manager->QueuedActionCount() > 0);
  WindowWithArgs::SetArgs(std::move(messageKey));
}

void PopUpWindow::OnStartShowing(const std::string& messageKey) {
  // Drops the action and cancel button of an earlier show, but keeps those given while this show
  // was waiting.
  if (!okayForQueuedShow) {
    onOkay = nullptr;
    SetCancelShown(false);
  }
  showQueued = false;
  okayForQueuedShow = false;
  LocalizedTexts::Set(messageText.Get(), messageKey);
}

void PopUpWindow::OnOkay(std::function<void()> action) {
  SetCancelShown(true);
  onOkay = std::move(action);
  // For a queued show this copies true and the coming start keeps the action. For an immediate one
  // the start has already reset `showQueued`, so the next show begins plain.
  okayForQueuedShow = showQueued;
}

void PopUpWindow::OnOkayClicked() {
  // Taken out before it runs, so a second click finds no action.
  std::function<void()> action = std::exchange(onOkay, nullptr);
  if (action) action();
  Hide();
}

void PopUpWindow::SetCancelShown(bool shown) {
  if (cancelButton.Get() != nullptr) cancelButton->GetGameObject()->SetActive(shown);
}

void PopUpWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("messageText", messageText);
  visitor.Field("okayButton", okayButton);
  visitor.Field("cancelButton", cancelButton);
}
}  // namespace Corvane::Windows
