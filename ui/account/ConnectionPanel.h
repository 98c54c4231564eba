#pragma once

#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

namespace Corvane::Core {
class ICloudAuthentication;
}

namespace Corvane::Utils::UI {
/// Shows connected or disconnected content as the backend connection changes, and offers a reconnect button. A
/// reconnect shows "connecting" until the login ends or five seconds of real time pass, whichever comes first. Without
/// an account module the panel hides itself. Main thread only.
class ConnectionPanel : public engine::Behaviour {
  ENGINE_TYPE(ConnectionPanel)

 public:
  /// How long a reconnect shows "connecting" at most, in seconds of real time.
  static constexpr float kReconnectCutOff = 5.0f;

  void Awake() override;

  /// Shows the connected content when `connected`, else the disconnected content.
  void SetConnected(bool connected);
  /// The "connecting" status with its icon, or the "connection_lost" status with the reconnect button.
  void SetConnecting(bool connecting);
  void OnReconnectClick();
  void Connected_OnValueChanged(bool connected);
  /// A login started anywhere: shows "connecting" while the panel is on screen.
  void Cloud_OnLoginAttempt();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Bind();

  std::vector<engine::ObjectRef<engine::GameObject>> connectedState;
  std::vector<engine::ObjectRef<engine::GameObject>> disconnectedState;
  engine::ObjectRef<engine::Button> reconnectButton;
  engine::ObjectRef<engine::GameObject> connectingIcon;
  engine::ObjectRef<engine::Text> statusText;

  Core::ICloudAuthentication* cloud = nullptr;
  engine::ScopedSubscription connectedChanged;
  engine::ScopedSubscription loginAttempted;
};
}  // namespace Corvane::Utils::UI
