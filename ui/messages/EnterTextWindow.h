#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/messages/EnterTextArgs.h"
#include "ui/windows/WindowWithArgsAndResult.h"

#include <string>

namespace Corvane::Windows {
/// Asks for a text: answers with the entered text when it is long enough, else shows the "#too_short" notice and
/// keeps waiting.
class EnterTextWindow : public WindowWithArgsAndResult<EnterTextArgs, std::string> {
  ENGINE_TYPE(EnterTextWindow)

 public:
  using WindowWithArgsAndResult::OnStartShowing;

  void Init(WindowsManager* windowsManager) override;
  /// Sets the title, the input's text and its character limit.
  void OnStartShowing(const EnterTextArgs& args) override;
  void OnConfirmClick();

  engine::InputField* TextField() const { return textField.Get(); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::InputField> textField;
  engine::ObjectRef<engine::Text> title;
  engine::ObjectRef<engine::Button> confirmButton;
};
}  // namespace Corvane::Windows
