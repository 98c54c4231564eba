#pragma once

#include "packages/notifications/NotificationPresenter.h"

#include <map>

struct _NotifyNotification;

namespace packages::notifications {
/// Shows notifications through the desktop's notification service (libnotify over D-Bus) when a session bus is
/// there, else as a log line. Main thread only.
class DesktopNotificationPresenter final : public NotificationPresenter {
 public:
  /// `applicationName` is what the desktop shows as the sender.
  explicit DesktopNotificationPresenter(const char* applicationName = "Leaprun");
  ~DesktopNotificationPresenter() override;
  DesktopNotificationPresenter(const DesktopNotificationPresenter&) = delete;
  DesktopNotificationPresenter& operator=(const DesktopNotificationPresenter&) = delete;

  /// The process's presenter.
  static DesktopNotificationPresenter& Shared();

  /// A session bus is announced ($DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus exists).
  static bool SessionBusAvailable();

  void Show(int id, const LocalNotification& notification) override;
  void Close(int id) override;

 private:
  bool EnsureService();

  const char* applicationName;
  bool serviceTried = false;
  bool serviceReady = false;
  std::map<int, _NotifyNotification*> shown;
};
}  // namespace packages::notifications
