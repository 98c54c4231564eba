#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace packages::notifications {
/// Ticks the notification scheduler once per frame from the engine's Update and passes on the app's pauses. It lives
/// on a persistent object of its own.
class NotificationDriver : public engine::Behaviour {
  ENGINE_TYPE(NotificationDriver)

 public:
  std::function<void()> tick;
  /// Called with true when the app goes to the background, false when it comes back.
  std::function<void(bool)> paused;

  void Update() override;
  void OnApplicationPause(bool isPaused) override;
};
}  // namespace packages::notifications
