#pragma once

#include "packages/notifications/LocalNotification.h"

namespace packages::notifications {
/// Puts due notifications in front of the player and takes them away again. Main thread only.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;

  /// Shows the notification with the scheduler's id.
  virtual void Show(int id, const LocalNotification& notification) = 0;
  /// Takes a shown notification away; an id not shown is ignored.
  virtual void Close(int id) = 0;
};
}  // namespace packages::notifications
