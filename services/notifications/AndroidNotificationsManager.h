#pragma once

#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/events/ScopedSubscription.h"
#include "packages/notifications/NotificationScheduler.h"
#include "services/notifications/NotificationsCache.h"
#include "services/notifications/NotificationsConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::Notifications {
/// Local notifications over the platform's scheduler, on one channel. Every start clears all of the app's
/// notifications; every pause and quit schedules the configured come-back notifications. Other modules schedule and
/// cancel under string ids: scheduling a string id again replaces the notification scheduled under it before, through
/// the platform id kept for it in the local cache ("NotificationsCache"). The cache also holds the on/off switch;
/// while it is off nothing is scheduled. Main thread only.
class AndroidNotificationsManager : public Core::Module, public Core::INotificationsManager {
 public:
  using DependsOnModules = Core::ModuleList<Core::ILocalizationManager, Core::ISerializator>;
  using Configurable = NotificationsConfig;

  /// Over the platform scheduler of the data folder, made at init.
  explicit AndroidNotificationsManager(const Core::ModuleConfigLink& configLink = {});
  /// Over `scheduler`, which must outlive the module.
  explicit AndroidNotificationsManager(packages::notifications::NotificationScheduler& scheduler,
                                       const Core::ModuleConfigLink& configLink = {});
  ~AndroidNotificationsManager() override;

  /// Schedules the linked notification under `notificationLink.Id() + extraId`, at least `secondsDelay` seconds
  /// (and at least the configured minimum) from now. Throws std::invalid_argument for a link that is not a
  /// `NotificationLink`, and std::runtime_error when its asset does not load.
  void Schedule(const Core::ILink& notificationLink, std::int64_t secondsDelay,
                const std::string& extraId = {}) override;
  /// Schedules a notification of the two text keys and the default icons under `titleKey + messageKey + extraId`.
  void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, std::int64_t secondsDelay,
                       const std::string& extraId = {}) override;
  /// Cancels what is scheduled under `notificationLink.Id() + extraId`; the cache keeps its entry.
  void Cancel(const Core::ILink& notificationLink, const std::string& extraId = {}) override;
  bool Enabled() const override;
  /// Stores a changed value; what is already scheduled stays scheduled.
  void SetEnabled(bool enabled) override;

  /// Stops cancelling notifications that arrive while the app runs.
  void Unload() override;

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  /// The fire time when scheduling is on: now plus the delay, raised to the minimum.
  std::optional<std::int64_t> CanSchedule(std::int64_t secondsDelay) const;
  packages::notifications::LocalNotification Generate(const std::string& titleKey, const std::string& textKey,
                                                      const std::string& smallIcon, const std::string& largeIcon,
                                                      std::int64_t fireTime, const std::string& type) const;
  void SetNewNotification(const packages::notifications::LocalNotification& notification, const std::string& stringId);
  void TryClearNotification(const std::string& stringId);
  void OnPaused();
  NotificationsCache& Cache() const;
  void SaveCache();

  packages::notifications::NotificationScheduler* scheduler = nullptr;
  std::unique_ptr<packages::notifications::NotificationScheduler> ownScheduler;
  std::shared_ptr<NotificationsConfig> config;
  std::string mainChannelId;
  mutable std::optional<NotificationsCache> cache;
  engine::ScopedSubscription cancelOnArrival;
  engine::ScopedSubscription logOnArrival;
  engine::ScopedSubscription pauseSubscription;
};
}  // namespace Corvane::Notifications
