#pragma once

#include "core/modules/IModule.h"

#include <cstdint>
#include <string>

namespace Corvane::Core {
class ILink;

/// Local notifications.
class INotificationsManager : public virtual IModule {
 public:
  /// Schedules the linked notification asset after the delay, under an optional extra id.
  virtual void Schedule(const ILink& notificationLink, std::int64_t secondsDelay, const std::string& extraId = {}) = 0;
  /// Schedules a notification with localised title and message keys.
  virtual void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, std::int64_t secondsDelay,
                               const std::string& extraId = {}) = 0;
  /// Cancels the notification scheduled for the link and extra id.
  virtual void Cancel(const ILink& notificationLink, const std::string& extraId = {}) = 0;
  /// Notifications are switched on.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};
}  // namespace Corvane::Core
