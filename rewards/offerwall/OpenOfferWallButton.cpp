/*
 * Ties a button to the offer wall module: the click listener is set at once, the module lookup
 * waits for ModulesInitialized, and from then on the wall's availability value drives the two
 * state objects.
 */
#include "rewards/offerwall/OpenOfferWallButton.h"

#include "core/app/App.h"
#include "core/interfaces/IOfferWall.h"
#include "engine/assets/FieldVisitor.h"

namespace Corvane::FyberManager {
void OpenOfferWallButton::Awake() {
  if (openOfferButton.Get() != nullptr) openOfferButton->OnClick().AddListener(this, [this] { OnOpenClick(); });
  engine::ObjectRef<OpenOfferWallButton> self(this);
  // The callback can come after this button is destroyed, so it holds an ObjectRef and checks it
  // instead of using this directly.
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    if (self.Get() != nullptr) self->Bind();
  });
}

void OpenOfferWallButton::Bind() {
  Core::IApp* app = Core::App<>::Core();
  offerWall = app != nullptr ? app->GetModule<Core::IOfferWall>() : nullptr;
  if (offerWall == nullptr) {
    GetGameObject()->SetActive(false);
    return;
  }
  engine::ObjectRef<OpenOfferWallButton> self(this);
  availabilityChanged = offerWall->IsOfferAvailable().OnValueChanged().SubscribeScoped([self](const bool& available) {
    if (self.Get() != nullptr) self->ShowAvailable(available);
  });
  // The subscription reports changes; the value held now is shown by hand so both objects start
  // out right.
  ShowAvailable(offerWall->IsOfferAvailable().Value());
}

void OpenOfferWallButton::ShowAvailable(bool available) {
  if (readyState.Get() != nullptr) readyState->SetActive(available);
  if (loadingState.Get() != nullptr) loadingState->SetActive(!available);
}

void OpenOfferWallButton::OnOpenClick() {
  // A click before Bind finds offerWall null and ends here.
  if (offerWall == nullptr || readyState.Get() == nullptr || !readyState->ActiveSelf()) return;
  if (offerWall->IsOfferAvailable().Value()) offerWall->Show();
}

void OpenOfferWallButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingState", loadingState);
  visitor.Field("readyState", readyState);
  visitor.Field("openOfferButton", openOfferButton);
}
}  // namespace Corvane::FyberManager
