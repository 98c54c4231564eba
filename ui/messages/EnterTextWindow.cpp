/*
 * Prefills an input from the arguments and resolves the window's result with the entered text once
 * confirm accepts it. A refused text leaves both the result and the window open for another try.
 */
#include "ui/messages/EnterTextWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Utf16.h"
#include "ui/messages/LocalizedTexts.h"
#include "ui/messages/PopUpMessage.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Windows {
void EnterTextWindow::Init(WindowsManager* windowsManager) {
  WindowWithArgsAndResult::Init(windowsManager);
  if (confirmButton.Get() != nullptr) confirmButton->OnClick().AddListener(this, [this] { OnConfirmClick(); });
}

void EnterTextWindow::OnStartShowing(const EnterTextArgs& args) {
  LocalizedTexts::Set(title.Get(), args.titleKey);
  if (textField.Get() != nullptr) {
    textField->SetText(args.originalText);
    textField->SetCharacterLimit(args.characherLimit);
  }
}

void EnterTextWindow::OnConfirmClick() {
  const std::string text = textField.Get() != nullptr ? textField->GetText() : std::string();
  const int minimum = Arguments().minCharsAmount;
  // With the default minimum of 3, two accented letters are refused although they take 4 bytes in
  // UTF-8, as they are 2 units. The test for a positive minimum comes first because a negative one
  // would become a huge size_t.
  if (minimum > 0 && engine::Utf16::Length(text) < static_cast<std::size_t>(minimum)) {
    if (Manager() != nullptr) Manager()->Show<PopUpMessage, std::string>("#too_short");
    return;
  }
  Resolve(text);
  Hide();
}

void EnterTextWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgsAndResult::Describe(visitor);
  visitor.Field("textField", textField);
  visitor.Field("title", title);
  visitor.Field("confirmButton", confirmButton);
}
}  // namespace Corvane::Windows
