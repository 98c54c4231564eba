#pragma once

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

namespace Corvane::Windows {
/// A label that shows the wallet balance as a decimal number from the moment the application is ready; without a
/// wallet module the label stays as authored. The subscription ends with the component.
class WalletView : public engine::Behaviour {
  ENGINE_TYPE(WalletView)

 public:
  void Awake() override;

  void SetAmountText(engine::Text* text) { amountText = text; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Bind();

  engine::ObjectRef<engine::Text> amountText;
  engine::ScopedSubscription creditsChanged;
};
}  // namespace Corvane::Windows
