#pragma once

#include "core/modules/ModuleConfig.h"
#include "services/notifications/NotificationChannel.h"
#include "services/notifications/NotificationChannelLink.h"
#include "services/notifications/NotificationLink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Notifications {
/// The notifications module's settings.
class NotificationsConfig : public Core::ModuleConfig {
 public:
  /// A notification scheduled at every pause and quit, `hours` later.
  struct ComeBackNotification {
    std::int32_t hours = 0;
    NotificationLink notification;

    ENGINE_RECORD(ComeBackNotification, hours, notification)
  };

  const std::string& DefaultSmallIcon() const { return defaultSmallIcon; }
  const std::string& DefaultLargeIcon() const { return defaultLargeIcon; }
  std::int32_t MinSecondsUntilFirstNotification() const { return minSecondsUntilFirstNotification; }
  /// The channel asset `defaultChannel` points to; null when it loads none.
  std::shared_ptr<NotificationChannel> MainChannel() const { return defaultChannel.Value(); }
  const std::vector<ComeBackNotification>& GetComeBackNotifications() const { return comeBackNotifications; }

  std::vector<ComeBackNotification> comeBackNotifications;
  NotificationChannelLink defaultChannel;
  /// A shorter delay is raised to this many seconds.
  std::int32_t minSecondsUntilFirstNotification = 300;
  std::string defaultSmallIcon = "icon_small";
  std::string defaultLargeIcon = "icon_large";

  ENGINE_RECORD_DERIVED(NotificationsConfig, Core::ModuleConfig, comeBackNotifications, defaultChannel,
                        minSecondsUntilFirstNotification, defaultSmallIcon, defaultLargeIcon)
};
}  // namespace Corvane::Notifications
