#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "ui/windows/WindowWithArgs.h"

#include <functional>
#include <string>

namespace Corvane::Windows {
/// The common message box, opened with a text key. An opener turns it into a confirmation by calling `OnOkay` on
/// the window right after showing it: OK then runs the action once, and a cancel button appears that only closes.
/// The action also survives a show that was queued behind a running animation.
class PopUpWindow : public WindowWithArgs<std::string> {
  ENGINE_TYPE(PopUpWindow)

 public:
  using WindowWithArgs::OnStartShowing;

  void Init(WindowsManager* windowsManager) override;
  /// Notes whether the show asked for is queued, so that an `OnOkay` given now belongs to it.
  void SetArgs(std::string messageKey) override;
  /// Starts as a plain message: no action, no cancel button; the message is the key's text.
  void OnStartShowing(const std::string& messageKey) override;

  /// Makes the shown (or queued) message a confirmation running `action` on OK.
  void OnOkay(std::function<void()> action);
  /// Runs the action once when there is one, then hides the window.
  void OnOkayClicked();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void SetCancelShown(bool shown);

  engine::ObjectRef<engine::Text> messageText;
  engine::ObjectRef<engine::Button> okayButton;
  engine::ObjectRef<engine::Button> cancelButton;
  std::function<void()> onOkay;
  bool showQueued = false;
  bool okayForQueuedShow = false;
};
}  // namespace Corvane::Windows
