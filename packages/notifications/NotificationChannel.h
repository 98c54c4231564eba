#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packages::notifications {
/// A notification channel: what the player sees of it in the system settings and how its notifications behave.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  /// The platform's importance level: 0 none, 2 low, 3 default, 4 high.
  int importance = 3;
  bool showBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<std::int64_t> vibrationPattern;
  bool canBypassDnd = false;
  /// 0 private, 1 public, -1 secret.
  int lockScreenVisibility = 0;
};
}  // namespace packages::notifications
