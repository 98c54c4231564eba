/*
 * Finds and replaces entries by scanning a list: SetId erases any entry with the same string id
 * before appending, which keeps ids unique and lets TryGetId stop at the first match.
 */
#include "services/notifications/NotificationsCache.h"

#include <algorithm>

namespace Corvane::Notifications {
bool NotificationsCache::TryGetId(const std::string& notificationId, std::int32_t& id) const {
  for (const NotificationCache& entry : notifications) {
    if (entry.notificationId == notificationId) {
      id = entry.id;
      return true;
    }
  }
  id = -1;
  return false;
}

void NotificationsCache::SetId(const std::string& notificationId, std::int32_t id) {
  std::erase_if(notifications,
                [&notificationId](const NotificationCache& entry) { return entry.notificationId == notificationId; });
  notifications.push_back({notificationId, id});
}
}  // namespace Corvane::Notifications
