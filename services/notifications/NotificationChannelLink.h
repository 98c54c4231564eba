#pragma once

#include "core/links/LinkTo.h"
#include "services/notifications/NotificationChannel.h"

namespace Corvane::Notifications {
/// A link to a notification channel asset.
class NotificationChannelLink : public Core::LinkTo<NotificationChannel> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Notifications
