#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Notifications {
/// The notifications module's persisted state: the switch, and the platform id of the notification last scheduled
/// under each of the module's string ids (at most one entry per string id, in the order they were set).
struct NotificationsCache {
  struct NotificationCache {
    std::string notificationId;
    std::int32_t id = 0;

    ENGINE_RECORD(NotificationCache, notificationId, id)
  };

  bool enabled = true;
  std::vector<NotificationCache> notifications;

  /// The platform id stored for the string id (exact, case-sensitive); false with -1 when there is none.
  bool TryGetId(const std::string& notificationId, std::int32_t& id) const;
  /// Replaces whatever is stored for the string id with `id`, as the last entry.
  void SetId(const std::string& notificationId, std::int32_t id);

  ENGINE_RECORD(NotificationsCache, enabled, notifications)
};
}  // namespace Corvane::Notifications
