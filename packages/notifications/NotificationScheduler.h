#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "packages/notifications/LocalNotification.h"
#include "packages/notifications/NotificationChannel.h"
#include "packages/notifications/NotificationIntent.h"
#include "packages/notifications/NotificationPresenter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace packages::notifications {
class NotificationDriver;

/// The platform's local notifications on the desktop. Scheduled notifications are rows of a table in one SQLite file,
/// so they outlive the process; while the app runs, the scheduler shows each one when it is due through its presenter
/// (checked every frame on the main thread). A notification that comes due while the app is in the foreground is
/// also raised as `OnNotificationReceived`. Ids are never given out twice from one file, also after cancels and
/// restarts. Main thread only. Errors of the file throw `engine::StorageError`.
class NotificationScheduler {
 public:
  /// A notification in the table.
  struct Entry {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    /// It has been shown and not cancelled since.
    bool displayed = false;
  };

  /// Opens (creating) the table in `file`; due notifications go to `presenter`, which must outlive the scheduler.
  /// `clock` tells the time in whole Unix seconds (the device clock when empty).
  NotificationScheduler(std::filesystem::path file, NotificationPresenter& presenter,
                        std::function<std::int64_t()> clock = {});
  ~NotificationScheduler();
  NotificationScheduler(const NotificationScheduler&) = delete;
  NotificationScheduler& operator=(const NotificationScheduler&) = delete;

  /// "<persistent data folder>/notifications.sqlite".
  static std::filesystem::path DefaultFile();

  /// Starts showing due notifications from the engine's frames. Safe to call again.
  void Initialize();
  /// Adds the channel, or replaces the one with its id.
  void RegisterNotificationChannel(const NotificationChannel& channel);
  const NotificationChannel* GetNotificationChannel(const std::string& id) const;

  /// Takes every shown notification away.
  void CancelAllDisplayedNotifications();
  /// Drops every notification not shown yet.
  void CancelAllScheduledNotifications();
  /// Both of the above.
  void CancelAllNotifications();

  /// Schedules the notification on a channel and returns its new id.
  int SendNotification(const LocalNotification& notification, const std::string& channel);
  /// Cancels the notification, shown or not; an unknown id is ignored.
  void CancelNotification(int id);

  /// The notification that opened the app, if one did; the desktop opens the app from none.
  std::optional<NotificationIntent> GetLastNotificationIntent() const { return lastIntent; }
  /// A notification came due while the app was in the foreground (after it was shown).
  engine::Event<const NotificationIntent&>& OnNotificationReceived() { return onNotificationReceived; }

  /// Shows every notification whose time has come, in order of time. The engine calls it each frame once
  /// `Initialize` has run.
  void Update();
  /// Whether the app is in the foreground (it starts there); the engine's pause notifications set it.
  void SetInForeground(bool foreground) { inForeground = foreground; }

  /// Every notification in the table, in id order.
  std::vector<Entry> Entries() const;
  const std::filesystem::path& File() const { return file; }

 private:
  void Execute(const char* sql) const;
  [[noreturn]] void Fail(const char* what) const;
  /// Reads the earliest time a notification not shown yet is due.
  void RefreshNextDue();
  std::int64_t Now() const;

  std::filesystem::path file;
  NotificationPresenter& presenter;
  std::function<std::int64_t()> clock;
  sqlite3* db = nullptr;
  std::map<std::string, NotificationChannel> channels;
  std::optional<NotificationIntent> lastIntent;
  engine::Event<const NotificationIntent&> onNotificationReceived;
  /// The earliest fire time of a notification not shown yet; none when there is none.
  std::optional<std::int64_t> nextDue;
  bool inForeground = true;
  engine::ObjectRef<NotificationDriver> driver;
};
}  // namespace packages::notifications
