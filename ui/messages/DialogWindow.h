#pragma once

#include "core/memory/Ref.h"
#include "core/promises/Promise.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/windows/Window.h"

#include <string>

namespace Corvane::Windows {
/// A yes-or-cancel question. `ShowDialog` sets the texts and hands out the answer's promise; the opener shows the
/// window. Every promise it hands out settles: yes gives true, cancel false, and so do a later `ShowDialog` and a
/// hide without an answer (back key, close button, cover).
class DialogWindow : public Window {
  ENGINE_TYPE(DialogWindow)

 public:
  void Init(WindowsManager* windowsManager) override;

  /// Sets the three texts from their keys and returns the promise of the answer; does not show the window.
  Core::Ref<Core::IPromise<bool>> ShowDialog(const std::string& messageKey, const std::string& yesKey,
                                             const std::string& cancelKey);
  void OnYesClick();
  void OnCancelClick();
  void SettleUnanswered() override { Answer(false); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Answer(bool value);

  engine::ObjectRef<engine::Text> messageText;
  engine::ObjectRef<engine::Text> cancelText;
  engine::ObjectRef<engine::Text> yesText;
  engine::ObjectRef<engine::Button> yesButton;
  engine::ObjectRef<engine::Button> cancelButton;
  Core::Ref<Core::Promise<bool>> promise;
};
}  // namespace Corvane::Windows
