/*
 * Turns requests from other modules and from app pauses into notifications handed to the platform
 * scheduler. Start-up must come first: it sets the scheduler, the configuration and the channel id
 * that later sends use. Both scheduling calls then take one path: CanSchedule gives the fire time
 * or refuses, Generate fills in the localized texts, and SetNewNotification replaces the one sent
 * earlier under the same string id. The cache links string ids to platform ids, holds the on/off
 * switch, and is written back after each change.
 */
#include "services/notifications/AndroidNotificationsManager.h"

#include "core/app/IApp.h"
#include "core/boot/IBoot.h"
#include "core/promises/Error.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "packages/notifications/DesktopNotificationPresenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

namespace Corvane::Notifications {
namespace {
using packages::notifications::LocalNotification;
using packages::notifications::NotificationIntent;
using packages::notifications::NotificationScheduler;

Core::Ref<Core::Promise<>> Failed(std::string message) {
  Core::Ref<Core::Promise<>> failed = Core::Promise<>::Create();
  failed->Reject(Core::MakeError(std::move(message)), false);
  return failed;
}

/// The platform's importance level of a channel's importance.
int GetImportance(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None:
      return 0;
    case NotificationImportance::Low:
      return 2;
    case NotificationImportance::High:
      return 4;
  }
  // A value outside the three enumerators, such as one cast from a stored number, ends up here.
  return 3;
}

/// The instant in the device's local time, as the device's culture writes a date and time ("12/27/2026 9:05:00 AM").
std::string DeviceDateTimeText(std::int64_t unixTime) {
  using namespace std::chrono;
  // The offset is added before the split into fields, so the calendar arithmetic below, which
  // knows no time zone, yields local date and time.
  const sys_seconds local{seconds(unixTime + engine::Application::DeviceUtcOffsetSeconds(unixTime))};
  // Rounding down rather than toward zero keeps the time of day non-negative for instants before
  // 1970 too.
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{local - day};
  const long hour = time.hours().count();
  // The 12-hour clock has no hour 0: hour 0 prints as 12 AM, 12 as 12 PM, and 15 as 3 PM.
  return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()), hour % 12 == 0 ? 12 : hour % 12,
                     time.minutes().count(), time.seconds().count(), hour < 12 ? "AM" : "PM");
}
}  // namespace

AndroidNotificationsManager::AndroidNotificationsManager(const Core::ModuleConfigLink& configLink) {
  SetConfig(configLink);
}

AndroidNotificationsManager::AndroidNotificationsManager(NotificationScheduler& scheduler,
                                                         const Core::ModuleConfigLink& configLink)
    : scheduler(&scheduler) {
  SetConfig(configLink);
}

// Members are destroyed in reverse order of declaration, so the subscriptions end before the
// scheduler the module owns.
AndroidNotificationsManager::~AndroidNotificationsManager() = default;

Core::Ref<Core::Promise<>> AndroidNotificationsManager::GetInitPromise() {
  // A scheduler given to the constructor is used as it is; otherwise the module makes and owns
  // one. The rest of the code goes through the raw pointer in both cases.
  if (scheduler == nullptr) {
    ownScheduler = std::make_unique<NotificationScheduler>(
        NotificationScheduler::DefaultFile(), packages::notifications::DesktopNotificationPresenter::Shared());
    scheduler = ownScheduler.get();
  }
  scheduler->Initialize();
  config = GetModuleConfig<NotificationsConfig>();
  if (!config) return Failed("AndroidNotificationsManager has no NotificationsConfig");
  const std::shared_ptr<NotificationChannel> channel = config->MainChannel();
  if (!channel)
    return Failed("AndroidNotificationsManager's default channel does not load: " + config->defaultChannel.GetPath());
  // SetNewNotification sends on this channel id, so it is taken from the same asset that is
  // registered just below.
  mainChannelId = channel->id;
  packages::notifications::NotificationChannel registered;
  registered.id = channel->id;
  registered.name = App()->Local()->GetText(channel->nameKey);
  registered.description = App()->Local()->GetText(channel->description);
  registered.importance = GetImportance(channel->importance);
  scheduler->RegisterNotificationChannel(registered);

  scheduler->CancelAllDisplayedNotifications();
  scheduler->CancelAllScheduledNotifications();
  scheduler->CancelAllNotifications();

  // A notification that arrives while the app runs does not stay in the tray.
  cancelOnArrival = scheduler->OnNotificationReceived().SubscribeScoped(
      [this](const NotificationIntent& intent) { scheduler->CancelNotification(intent.id); });
  // The notification that opened the app is only logged; nothing here acts on its intent data.
  if (std::optional<NotificationIntent> opened = scheduler->GetLastNotificationIntent()) {
    engine::Log::Info("app opened from notification: id {} from channel {}, intent data is: {}", opened->id,
                      opened->channel, opened->notification.intentData);
  }
  logOnArrival = scheduler->OnNotificationReceived().SubscribeScoped([](const NotificationIntent& intent) {
    engine::Log::Info(fmt::format("Notification received : {}\n", intent.id) +
                      "\n Notification received: \n .Title: " + intent.notification.title +
                      "\n .Body: " + intent.notification.text + "\n .Channel: " + intent.channel);
  });
  // Without a boot object there is no pause event to listen to, so come-back notifications are not
  // scheduled.
  if (Core::IBoot* boot = App()->Boot()) pauseSubscription = boot->OnPaused().SubscribeScoped([this] { OnPaused(); });

  for (const NotificationsConfig::ComeBackNotification& entry : config->GetComeBackNotifications()) {
    // The id must be built just as OnPaused builds it through Schedule, link path followed by
    // hours: a path of Back with 24 hours gives Back24.
    TryClearNotification(entry.notification.Id() + std::to_string(entry.hours));
  }
  return Module::GetInitPromise();
}

void AndroidNotificationsManager::Unload() { cancelOnArrival.Reset(); }

std::optional<std::int64_t> AndroidNotificationsManager::CanSchedule(std::int64_t secondsDelay) const {
  // Nothing is scheduled before the module has started: the minimum and the channel come with its configuration.
  if (!config || !Enabled()) return std::nullopt;
  // Widened to 64 bits because std::max needs both arguments to be of one type.
  const std::int64_t minimum = config->MinSecondsUntilFirstNotification();
  // With a minimum of 300, a delay of 60 fires 300 seconds from now and a delay of 3600 fires
  // after 3600. A negative delay is raised to the minimum as well.
  return engine::Application::DeviceUnixTime() + std::max(secondsDelay, minimum);
}

void AndroidNotificationsManager::Schedule(const Core::ILink& notificationLink, std::int64_t secondsDelay,
                                           const std::string& extraId) {
  // Checked before the link, so while scheduling is off the call returns quietly even for a link
  // of the wrong type or one whose asset does not load.
  const std::optional<std::int64_t> fireTime = CanSchedule(secondsDelay);
  if (!fireTime) return;
  const auto* link = dynamic_cast<const NotificationLink*>(&notificationLink);
  if (link == nullptr) throw std::invalid_argument("AndroidNotificationsManager schedules only a NotificationLink");
  const std::shared_ptr<Notification> asset = link->Value();
  if (!asset) throw std::runtime_error("Notification asset not found: " + link->GetPath());
  SetNewNotification(
      Generate(asset->titleKey, asset->textKey, asset->smallIconId, asset->largeIconId, *fireTime, link->ToString()),
      link->Id() + extraId);
}

void AndroidNotificationsManager::ScheduleDefault(const std::string& titleKey, const std::string& messageKey,
                                                  std::int64_t secondsDelay, const std::string& extraId) {
  const std::optional<std::int64_t> fireTime = CanSchedule(secondsDelay);
  if (!fireTime) return;
  // A fire time was given, so the configuration is known to be set here. The title key also serves
  // as the type in the intent data.
  SetNewNotification(
      Generate(titleKey, messageKey, config->DefaultSmallIcon(), config->DefaultLargeIcon(), *fireTime, titleKey),
      titleKey + messageKey + extraId);
}

void AndroidNotificationsManager::Cancel(const Core::ILink& notificationLink, const std::string& extraId) {
  const auto* link = dynamic_cast<const NotificationLink*>(&notificationLink);
  if (link == nullptr) throw std::invalid_argument("AndroidNotificationsManager cancels only a NotificationLink");
  // The on/off switch is not consulted, so a notification scheduled earlier can still be cancelled
  // while scheduling is off.
  TryClearNotification(link->Id() + extraId);
}

bool AndroidNotificationsManager::Enabled() const { return Cache().enabled; }

void AndroidNotificationsManager::SetEnabled(bool enabled) {
  // An unchanged value returns early and spares a write to the store.
  if (Cache().enabled == enabled) return;
  Cache().enabled = enabled;
  SaveCache();
}

LocalNotification AndroidNotificationsManager::Generate(const std::string& titleKey, const std::string& textKey,
                                                        const std::string& smallIcon, const std::string& largeIcon,
                                                        std::int64_t fireTime, const std::string& type) const {
  LocalNotification notification;
  // Texts are looked up at scheduling time, so a notification already scheduled keeps the language
  // it was made in.
  notification.title = App()->Local()->GetText(titleKey);
  notification.text = App()->Local()->GetText(textKey);
  notification.smallIcon = smallIcon;
  notification.largeIcon = largeIcon;
  notification.fireTime = fireTime;
  notification.intentData = "type:" + type + " time:" + DeviceDateTimeText(fireTime);
  return notification;
}

void AndroidNotificationsManager::SetNewNotification(const LocalNotification& notification,
                                                     const std::string& stringId) {
  // The old notification has to go first: SetId overwrites the only record of its platform id, and
  // after that it could no longer be cancelled by its string id.
  TryClearNotification(stringId);
  const int id = scheduler->SendNotification(notification, mainChannelId);
  Cache().SetId(stringId, id);
  engine::Log::Info("Notification scheduled: {}, time: {}", stringId, DeviceDateTimeText(notification.fireTime));
  SaveCache();
}

void AndroidNotificationsManager::TryClearNotification(const std::string& stringId) {
  std::int32_t id = -1;
  // An unknown string id does nothing. The entry stays in the cache after cancelling, so clearing
  // again passes the same platform id once more.
  if (Cache().TryGetId(stringId, id)) scheduler->CancelNotification(id);
}

void AndroidNotificationsManager::OnPaused() {
  for (const NotificationsConfig::ComeBackNotification& entry : config->GetComeBackNotifications()) {
    // Computed in 32 bits, as the platform's callers do, then widened.
    const auto seconds = static_cast<std::int32_t>(static_cast<std::int64_t>(entry.hours) * 3600);
    // The hours are part of the id, so one asset can be used for several delays, and each pause
    // replaces what the previous pause scheduled, restarting the count. 24 hours become 86400
    // seconds. From 596524 hours on, the product exceeds 32 bits; that value wraps to -2147480896,
    // which CanSchedule raises to the minimum.
    Schedule(entry.notification, seconds, std::to_string(entry.hours));
  }
}

NotificationsCache& AndroidNotificationsManager::Cache() const {
  // Loaded on first use and not at start-up, so Enabled can answer before the module has started.
  // Later calls use this copy and do not read the store again.
  if (!cache) {
    Core::ISerializator* serializator = App() != nullptr ? App()->Serializator() : nullptr;
    // A stored record that does not read counts as none: the next change writes a fresh one over it.
    if (serializator != nullptr && serializator->Exists<NotificationsCache>()) {
      cache = serializator->Deserialize<NotificationsCache>();
    }
    // The default record has the switch on and no ids.
    if (!cache) cache.emplace();
  }
  return *cache;
}

void AndroidNotificationsManager::SaveCache() {
  // Without a serializator the changes last only for this run.
  if (Core::ISerializator* serializator = App()->Serializator()) serializator->Serialize(Cache());
}
}  // namespace Corvane::Notifications
