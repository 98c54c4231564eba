/*
 * Keeps a panel in step with the account module's connection. Once the app's modules are
 * initialised, the panel looks the module up, subscribes to its connection value and its login
 * attempts, and draws the first state itself. Two displays are handled apart: one swaps the
 * connected and disconnected content, the other swaps the reconnect button for the connecting
 * icon. A click only starts the login and the wait that ends the connecting display; the display
 * itself is raised by the module's login attempt event.
 */
#include "ui/account/ConnectionPanel.h"

#include "core/app/App.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ITimer.h"
#include "core/promises/Promise.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Utils::UI {
void ConnectionPanel::Awake() {
  // The wait may outlast the panel, so the callback holds an `ObjectRef` and checks it instead of
  // capturing `this`.
  engine::ObjectRef<ConnectionPanel> self(this);
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    if (self.Get() != nullptr) self->Bind();
  });
}

void ConnectionPanel::Bind() {
  Core::IApp* app = Core::App<>::Core();
  cloud = app != nullptr ? app->GetModule<Core::ICloudAuthentication>() : nullptr;
  if (cloud == nullptr) {
    GetGameObject()->SetActive(false);
    return;
  }
  engine::ObjectRef<ConnectionPanel> self(this);
  connectedChanged = cloud->Connected().OnValueChanged().SubscribeScoped([self](const bool& connected) {
    if (self.Get() != nullptr) self->Connected_OnValueChanged(connected);
  });
  if (reconnectButton.Get() != nullptr) reconnectButton->OnClick().AddListener(this, [this] { OnReconnectClick(); });
  // Applies the value the connection already has, so the panel is right without waiting for a
  // change.
  SetConnected(cloud->Connected().Value());
  loginAttempted = cloud->OnLoginAttempt().SubscribeScoped([self] {
    if (self.Get() != nullptr) self->Cloud_OnLoginAttempt();
  });
  Windows::LocalizedTexts::Set(statusText.Get(), "connection_lost");
  SetConnecting(false);
}

void ConnectionPanel::SetConnected(bool connected) {
  for (const auto& object : disconnectedState) {
    if (object.Get() != nullptr) object->SetActive(!connected);
  }
  for (const auto& object : connectedState) {
    if (object.Get() != nullptr) object->SetActive(connected);
  }
}

void ConnectionPanel::SetConnecting(bool connecting) {
  Windows::LocalizedTexts::Set(statusText.Get(), connecting ? "connecting" : "connection_lost");
  if (connectingIcon.Get() != nullptr) connectingIcon->SetActive(connecting);
  if (reconnectButton.Get() != nullptr) reconnectButton->GetGameObject()->SetActive(!connecting);
}

void ConnectionPanel::OnReconnectClick() {
  Core::IApp* app = Core::App<>::Core();
  if (cloud == nullptr || app == nullptr) return;
  // `loginEnded` stands for the end of the login, whatever its outcome, and races the timer. A
  // login that answers after 2 seconds ends the connecting display at 2; one that needs 8 loses to
  // the timer at 5 and runs on, as nothing here cancels it.
  Core::Ref<Core::Promise<>> loginEnded = Core::Promise<>::Create();
  Core::Ref<Core::IPromise<>> cutOff = app->Timer()->WaitForUnscaled(kReconnectCutOff);
  engine::ObjectRef<ConnectionPanel> self(this);
  Core::Promise<>::Race({cutOff, loginEnded})->Done([self] {
    if (self.Get() != nullptr) self->SetConnecting(false);
  });
  Core::Ref<Core::IPromise<Core::CloudActionResult>> login = cloud->Login();
  login->Done([loginEnded](const Core::CloudActionResult&) { loginEnded->Resolve(); });
  // A failed login must resolve the promise too, otherwise the display would hold until the
  // cut-off.
  login->Catch([loginEnded](const Core::Error&) { loginEnded->Resolve(); });
}

void ConnectionPanel::Connected_OnValueChanged(bool connected) { SetConnected(connected); }

void ConnectionPanel::Cloud_OnLoginAttempt() {
  if (GetGameObject()->ActiveInHierarchy()) SetConnecting(true);
}

void ConnectionPanel::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("connectedState", connectedState);
  visitor.Field("disconnectedState", disconnectedState);
  visitor.Field("reconnectButton", reconnectButton);
  visitor.Field("connectingIcon", connectingIcon);
  visitor.Field("statusText", statusText);
}
}  // namespace Corvane::Utils::UI
