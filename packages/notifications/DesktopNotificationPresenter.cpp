#include "packages/notifications/DesktopNotificationPresenter.h"

#include "engine/diagnostics/Log.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace packages::notifications {
namespace {
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }
}  // namespace

DesktopNotificationPresenter::DesktopNotificationPresenter(const char* applicationName)
    : applicationName(applicationName) {}

DesktopNotificationPresenter::~DesktopNotificationPresenter() {
  for (auto& [id, notification] : shown) g_object_unref(notification);
  if (serviceReady) notify_uninit();
}

DesktopNotificationPresenter& DesktopNotificationPresenter::Shared() {
  static DesktopNotificationPresenter presenter;
  return presenter;
}

bool DesktopNotificationPresenter::SessionBusAvailable() {
  // Checked first so that the D-Bus library never tries to start a bus of its own.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  std::error_code error;
  return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

bool DesktopNotificationPresenter::EnsureService() {
  if (!serviceTried) {
    serviceTried = true;
    serviceReady = SessionBusAvailable() && notify_init(applicationName);
  }
  return serviceReady;
}

void DesktopNotificationPresenter::Show(int id, const LocalNotification& notification) {
  if (EnsureService()) {
    NotifyNotification* shownNotification = notify_notification_new(
        notification.title.c_str(), NullWhenEmpty(notification.text), NullWhenEmpty(notification.smallIcon));
    GError* error = nullptr;
    if (notify_notification_show(shownNotification, &error)) {
      Close(id);
      shown[id] = shownNotification;
      return;
    }
    engine::Log::Warning("Desktop notification service refused notification {}: {}", id,
                         error != nullptr ? error->message : "no reason given");
    if (error != nullptr) g_error_free(error);
    g_object_unref(shownNotification);
  }
  engine::Log::Info("Notification {}: {} - {}", id, notification.title, notification.text);
}

void DesktopNotificationPresenter::Close(int id) {
  const auto found = shown.find(id);
  if (found == shown.end()) return;
  notify_notification_close(found->second, nullptr);
  g_object_unref(found->second);
  shown.erase(found);
}
}  // namespace packages::notifications
