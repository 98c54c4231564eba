/*
 * Forwards engine callbacks to the functions set in `tick` and `paused`, skipping empty ones.
 */
#include "packages/notifications/NotificationDriver.h"

namespace packages::notifications {
void NotificationDriver::Update() {
  if (tick) tick();
}

void NotificationDriver::OnApplicationPause(bool isPaused) {
  if (paused) paused(isPaused);
}
}  // namespace packages::notifications
