#pragma once

#include "packages/notifications/LocalNotification.h"

#include <string>

namespace packages::notifications {
/// A notification that reached the player: its id, its channel and what was sent.
struct NotificationIntent {
  int id = 0;
  std::string channel;
  LocalNotification notification;
};
}  // namespace packages::notifications
