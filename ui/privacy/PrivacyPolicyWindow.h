#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/InvokeTable.h"
#include "engine/core/ObjectRef.h"
#include "ui/privacy/PrivacyPolicyWindowArgs.h"
#include "ui/widgets/HyperLink.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace Corvane::Windows {
/// The privacy policy with an agreement toggle: accept answers true and is usable only while the toggle is on, deny
/// answers false. The template has no close button and no cover, so the player leaves only by answering; `Init`
/// refuses a template that has either.
class PrivacyPolicyWindow : public WindowWithArgsAndResult<PrivacyPolicyWindowArgs, bool> {
  ENGINE_TYPE(PrivacyPolicyWindow)

 public:
  using Args = PrivacyPolicyWindowArgs;
  using WindowWithArgsAndResult::OnStartShowing;

  /// Binds accept and the toggle; throws when the template gives the window a close button or a `WindowCover`.
  void Init(WindowsManager* windowsManager) override;
  /// Puts the text in, presets the toggle without raising its change, and enables accept to match.
  void OnStartShowing(const Args& arguments) override;

  /// Answers true and hides.
  void OnAccepClick();
  /// Answers false and hides; the template's deny button calls it.
  void OnDenyClick();
  /// Accept is usable exactly while `agreed`.
  void OnAgreementToggleValueChanged(bool agreed);

  const engine::InvokeTable& Invokables() const override;
  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void SetAcceptInteractable(bool interactable);

  engine::ObjectRef<engine::Button> acceptButton;
  engine::ObjectRef<SimpleToggle> agreementToggle;
  engine::ObjectRef<HyperLink> privacyText;
};
}  // namespace Corvane::Windows
