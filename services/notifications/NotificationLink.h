#pragma once

#include "core/links/LinkTo.h"
#include "services/notifications/Notification.h"

#include <string>
#include <string_view>

namespace Corvane::Notifications {
/// A link to a notification asset. Its path is the notification's id.
class NotificationLink : public Core::LinkTo<Notification> {
 public:
  static constexpr std::string_view linkFolder = "Configs";

  using LinkTo::LinkTo;

  /// The link's path.
  std::string Id() const { return GetPath(); }
};
}  // namespace Corvane::Notifications
