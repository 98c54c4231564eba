#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

namespace Corvane::Core {
class IOfferWall;
}

namespace Corvane::FyberManager {
/// Opens the external offer wall. Once the application's modules are up it looks the wall up; without one the
/// button hides itself for good, with one it shows its ready or its loading state as the wall's offers come and go.
/// Main thread only.
class OpenOfferWallButton : public engine::Behaviour {
  ENGINE_TYPE(OpenOfferWallButton)

 public:
  void Awake() override;
  /// Shows the wall when it is there, ready and has offers; otherwise does nothing.
  void OnOpenClick();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Bind();
  void ShowAvailable(bool available);

  engine::ObjectRef<engine::GameObject> loadingState;
  engine::ObjectRef<engine::GameObject> readyState;
  engine::ObjectRef<engine::Button> openOfferButton;

  Core::IOfferWall* offerWall = nullptr;
  engine::ScopedSubscription availabilityChanged;
};
}  // namespace Corvane::FyberManager
