/*
 * Asks a question and gives the answer through a promise that is resolved at most once.
 * `ShowDialog` stores a fresh promise and fills the labels; both click handlers go through
 * `Answer` and then hide the window. Because `Answer` empties the member, a `SettleUnanswered`
 * after a click finds nothing left to settle.
 */
#include "ui/messages/DialogWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

#include <utility>

namespace Corvane::Windows {
void DialogWindow::Init(WindowsManager* windowsManager) {
  Window::Init(windowsManager);
  if (cancelButton.Get() != nullptr) cancelButton->OnClick().AddListener(this, [this] { OnCancelClick(); });
  if (yesButton.Get() != nullptr) yesButton->OnClick().AddListener(this, [this] { OnYesClick(); });
}

Core::Ref<Core::IPromise<bool>> DialogWindow::ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                                         const std::string& cancelKey) {
  // A question still open gets false here; once its promise is replaced, nothing could settle it
  // any more.
  Answer(false);
  promise = Core::Promise<bool>::Create();
  LocalizedTexts::Set(messageText.Get(), messageKey);
  LocalizedTexts::Set(cancelText.Get(), cancelKey);
  LocalizedTexts::Set(yesText.Get(), yesKey);
  return promise;
}

void DialogWindow::OnYesClick() {
  Answer(true);
  Hide();
}

void DialogWindow::OnCancelClick() {
  Answer(false);
  Hide();
}

void DialogWindow::Answer(bool value) {
  // The member is emptied before resolving, so a callback that calls `ShowDialog` again stores a
  // new promise which this call leaves alone.
  Core::Ref<Core::Promise<bool>> pending = std::exchange(promise, nullptr);
  if (pending != nullptr) pending->Resolve(value);
}

void DialogWindow::Describe(engine::FieldVisitor& visitor) {
  Window::Describe(visitor);
  visitor.Field("messageText", messageText);
  visitor.Field("cancelText", cancelText);
  visitor.Field("yesText", yesText);
  visitor.Field("yesButton", yesButton);
  visitor.Field("cancelButton", cancelButton);
}
}  // namespace Corvane::Windows
