#pragma once

#include "engine/core/Behaviour.h"
#include "engine/events/ScopedSubscription.h"

namespace ZentavoSDK {

/// The rewards entry point of a scene: it starts the SDK by itself and shows its own object only while the SDK's
/// gates pass (the app is live and the platform client is there). A change of `IsLive` alone decides until the next
/// achievement or quest update tests both again.
class ZentavoBootstrap : public engine::Behaviour {
  ENGINE_TYPE(ZentavoBootstrap)

 public:
  void Awake() override;

 private:
  void OnInitialized();
  void ShowWhenGatesPass();

  engine::ScopedSubscription liveChanged;
  engine::ScopedSubscription progressUpdated;
};

}  // namespace ZentavoSDK
