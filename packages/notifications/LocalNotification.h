#pragma once

#include <cstdint>
#include <string>

namespace packages::notifications {
/// One notification as the app hands it to the scheduler.
struct LocalNotification {
  std::string title;
  std::string text;
  /// Icon names the platform resolves.
  std::string smallIcon;
  std::string largeIcon;
  /// When it is due, in whole seconds since 1970-01-01 00:00 UTC.
  std::int64_t fireTime = 0;
  /// Handed back to the app when the notification opens it or arrives while it runs.
  std::string intentData;
};
}  // namespace packages::notifications
