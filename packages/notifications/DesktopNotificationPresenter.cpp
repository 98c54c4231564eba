#include "packages/notifications/DesktopNotificationPresenter.h"

#include "engine/diagnostics/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace packages::notifications {
namespace {
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

/// The notification service's library and GLib's, loaded when a notification is first shown rather than when the
/// program starts: with what they depend on they are a dozen shared libraries most runs never call.
struct NotifyLibrary {
  decltype(&::notify_init) init = nullptr;
  decltype(&::notify_uninit) uninit = nullptr;
  decltype(&::notify_notification_new) notificationNew = nullptr;
  decltype(&::notify_notification_show) show = nullptr;
  decltype(&::notify_notification_close) close = nullptr;
  decltype(&::g_object_unref) objectUnref = nullptr;
  decltype(&::g_error_free) errorFree = nullptr;

  /// The loaded library, or null (logged once) when it or one of its functions is missing.
  static const NotifyLibrary* Get() {
    static const NotifyLibrary* const loaded = []() -> const NotifyLibrary* {
      static NotifyLibrary library;
      engine::SharedLibrary notify("libnotify.so.4", "libnotify");
      // GLib's functions are found among libnotify's own dependencies.
      notify.Resolve(library.init, "notify_init");
      notify.Resolve(library.uninit, "notify_uninit");
      notify.Resolve(library.notificationNew, "notify_notification_new");
      notify.Resolve(library.show, "notify_notification_show");
      notify.Resolve(library.close, "notify_notification_close");
      notify.Resolve(library.objectUnref, "g_object_unref");
      notify.Resolve(library.errorFree, "g_error_free");
      if (!notify.Ok()) {
        engine::Log::Warning("Desktop notifications are off: {}", notify.Error());
        return nullptr;
      }
      return &library;
    }();
    return loaded;
  }
};
}  // namespace

DesktopNotificationPresenter::DesktopNotificationPresenter(const char* applicationName)
    : applicationName(applicationName) {}

DesktopNotificationPresenter::~DesktopNotificationPresenter() {
  if (!serviceReady) return;  // nothing was shown
  const NotifyLibrary& notify = *NotifyLibrary::Get();
  for (auto& [id, notification] : shown) notify.objectUnref(notification);
  notify.uninit();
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
    const NotifyLibrary* notify = SessionBusAvailable() ? NotifyLibrary::Get() : nullptr;
    serviceReady = notify != nullptr && notify->init(applicationName);
  }
  return serviceReady;
}

void DesktopNotificationPresenter::Show(int id, const LocalNotification& notification) {
  if (EnsureService()) {
    const NotifyLibrary& notify = *NotifyLibrary::Get();
    NotifyNotification* shownNotification = notify.notificationNew(
        notification.title.c_str(), NullWhenEmpty(notification.text), NullWhenEmpty(notification.smallIcon));
    GError* error = nullptr;
    if (notify.show(shownNotification, &error)) {
      Close(id);
      shown[id] = shownNotification;
      return;
    }
    engine::Log::Warning("Desktop notification service refused notification {}: {}", id,
                         error != nullptr ? error->message : "no reason given");
    if (error != nullptr) notify.errorFree(error);
    notify.objectUnref(shownNotification);
  }
  engine::Log::Info("Notification {}: {} - {}", id, notification.title, notification.text);
}

void DesktopNotificationPresenter::Close(int id) {
  const auto found = shown.find(id);
  if (found == shown.end()) return;
  const NotifyLibrary& notify = *NotifyLibrary::Get();
  notify.close(found->second, nullptr);
  notify.objectUnref(found->second);
  shown.erase(found);
}
}  // namespace packages::notifications
