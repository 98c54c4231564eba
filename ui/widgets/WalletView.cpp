/*
 * Binds a label to the wallet's credits once the application's init promise is done. Bind writes
 * the present balance first, then subscribes for later changes.
 */
#include "ui/widgets/WalletView.h"

#include "core/app/App.h"
#include "core/interfaces/IWalletManager.h"
#include "engine/assets/FieldVisitor.h"

#include <string>

namespace Corvane::Windows {
void WalletView::Awake() {
  engine::ObjectRef<WalletView> self(this);
  Core::App<>::InitPromise()->Done([self] {
    // The component may be destroyed before initialisation ends, so the callback checks its
    // reference first.
    if (self.Get() != nullptr) self->Bind();
  });
}

void WalletView::Bind() {
  Core::IApp* app = Core::App<>::Core();
  Core::IWalletManager* wallet = app != nullptr ? app->GetModule<Core::IWalletManager>() : nullptr;
  if (wallet == nullptr) return;
  engine::ObjectRef<engine::Text> label = amountText;
  if (label.Get() != nullptr) label->SetText(std::to_string(wallet->Credits().Value()));
  // The callback captures the label reference instead of the component, and checks it because the
  // label can be destroyed separately.
  creditsChanged = wallet->Credits().OnValueChanged().SubscribeScoped([label](const std::int32_t& credits) {
    if (label.Get() != nullptr) label->SetText(std::to_string(credits));
  });
}

void WalletView::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("amountText", amountText);
}
}  // namespace Corvane::Windows
