/*
 * Collects a yes or no to the policy text and resolves the window's result with it. The toggle
 * drives whether accept can be pressed, both at the start and on each change. Accept and the
 * toggle are bound in `Init`, while deny is reached by name through the `Invokables` table.
 */
#include "ui/privacy/PrivacyPolicyWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Text.h"
#include "ui/windows/WindowCover.h"

#include <stdexcept>

namespace Corvane::Windows {
void PrivacyPolicyWindow::Init(WindowsManager* windowsManager) {
  WindowWithArgsAndResult::Init(windowsManager);
  // Either of them would offer a way out without an answer, so such a template fails here, before
  // this class binds its listeners.
  if (CanBeClosed() || GetComponentInChildren<WindowCover>(true) != nullptr) {
    throw std::runtime_error("PrivacyPolicyWindow must not have a close button or a WindowCover");
  }
  if (engine::Button* button = acceptButton.Get()) button->OnClick().AddListener(this, [this] { OnAccepClick(); });
  if (SimpleToggle* toggle = agreementToggle.Get()) {
    toggle->OnValueChanged().AddListener(this, [this](bool agreed) { OnAgreementToggleValueChanged(agreed); });
  }
}

void PrivacyPolicyWindow::OnStartShowing(const Args& arguments) {
  if (HyperLink* link = privacyText.Get()) {
    if (engine::Text* text = link->Text()) text->SetText(arguments.messageBody);
  }
  if (SimpleToggle* toggle = agreementToggle.Get()) toggle->SetValue(arguments.acceptedByDefault);
  // Presetting the toggle raises no change, so its listener does not run and accept has to be
  // matched by hand. With `acceptedByDefault` false it stays disabled until the player turns the
  // toggle on.
  SetAcceptInteractable(arguments.acceptedByDefault);
}

void PrivacyPolicyWindow::OnAccepClick() {
  Resolve(true);
  Hide();
}

void PrivacyPolicyWindow::OnDenyClick() {
  Resolve(false);
  Hide();
}

void PrivacyPolicyWindow::OnAgreementToggleValueChanged(bool agreed) { SetAcceptInteractable(agreed); }

void PrivacyPolicyWindow::SetAcceptInteractable(bool interactable) {
  if (engine::Button* button = acceptButton.Get()) button->SetInteractable(interactable);
}

// The strings are what a template refers to, so renaming one here breaks the buttons that use it.
// The table is built on the first call and shared by all instances.
const engine::InvokeTable& PrivacyPolicyWindow::Invokables() const {
  static const engine::InvokeTable table = engine::InvokeTable::Of<PrivacyPolicyWindow>(
      {{"OnAccepClick", &PrivacyPolicyWindow::OnAccepClick}, {"OnDenyClick", &PrivacyPolicyWindow::OnDenyClick}});
  return table;
}

void PrivacyPolicyWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgsAndResult::Describe(visitor);
  visitor.Field("acceptButton", acceptButton);
  visitor.Field("agreementToggle", agreementToggle);
  visitor.Field("privacyText", privacyText);
}
}  // namespace Corvane::Windows
