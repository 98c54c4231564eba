/*
 * Passes each static call on to whichever Platform GetPlatform returns at that moment. Nothing is
 * cached here, so a platform installed by SetPlatform takes effect from the next call, and
 * results, failures and side effects are those of the platform in place.
 */
#pragma once

#include "engine/platform/Platform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
/// Static access to the current platform. Until SetPlatform installs one, a process-wide DesktopPlatform
/// with default settings serves. Main thread only.
class Application {
 public:
  // Looked up anew on each call. A reference kept across SetPlatform still names the earlier
  // platform, which its owner may since have destroyed.
  static Platform& GetPlatform();
  /// Installs a platform (kept by the caller, who must reset it before destroying it); nullptr restores
  /// the process default.
  static void SetPlatform(Platform* platform);

  // The engine:: prefix is needed because the method's name hides the enum's inside this class.
  static engine::SystemLanguage SystemLanguage() { return GetPlatform().SystemLanguage(); }
  static std::string DeviceUniqueIdentifier() { return GetPlatform().DeviceUniqueIdentifier(); }
  static std::string DeviceModel() { return GetPlatform().DeviceModel(); }
  static std::string OperatingSystem() { return GetPlatform().OperatingSystem(); }
  static RuntimePlatform GetRuntimePlatform() { return GetPlatform().GetRuntimePlatform(); }
  static bool IsEditor() { return GetPlatform().IsEditor(); }
  static bool IsDevelopmentBuild() { return GetPlatform().IsDevelopmentBuild(); }
  static std::string Version() { return GetPlatform().Version(); }
  static std::string Identifier() { return GetPlatform().Identifier(); }
  // On DesktopPlatform this also creates the folder.
  static std::string PersistentDataPath() { return GetPlatform().PersistentDataPath(); }
  static std::vector<std::string> InstalledPackages() { return GetPlatform().InstalledPackages(); }
  static bool IsPackageInstalled(std::string_view packageId) { return GetPlatform().IsPackageInstalled(packageId); }
  // The platform decides when the callback runs; DesktopPlatform calls it before returning, with
  // an empty id and false.
  static void RequestAdvertisingId(AdvertisingIdCallback callback) {
    GetPlatform().RequestAdvertisingId(std::move(callback));
  }
  static void Vibrate() { GetPlatform().Vibrate(); }
  static void VibrateFor(std::int64_t milliseconds) { GetPlatform().VibrateFor(milliseconds); }
  static void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) {
    GetPlatform().VibratePattern(pattern, repeat);
  }
  static NetworkReachability InternetReachability() { return GetPlatform().InternetReachability(); }
  // On DesktopPlatform true means that the opener program was started, not that a page was shown.
  static bool OpenURL(std::string_view url) { return GetPlatform().OpenURL(url); }
  static std::int64_t DeviceUnixTime() { return GetPlatform().DeviceUnixTime(); }
  // The offset belongs to the given instant, so it can differ between summer and winter.
  static int DeviceUtcOffsetSeconds(std::int64_t unixTime) { return GetPlatform().DeviceUtcOffsetSeconds(unixTime); }
  static int TargetFrameRate() { return GetPlatform().TargetFrameRate(); }
  static void SetTargetFrameRate(int framesPerSecond) { GetPlatform().SetTargetFrameRate(framesPerSecond); }
  static int SleepTimeout() { return GetPlatform().SleepTimeout(); }
  static void SetSleepTimeout(int seconds) { GetPlatform().SetSleepTimeout(seconds); }
  static std::string DataPath() { return GetPlatform().DataPath(); }
  static void SetClipboardText(std::string_view text) { GetPlatform().SetClipboardText(text); }
  static std::string ClipboardText() { return GetPlatform().ClipboardText(); }
  static void Quit() { GetPlatform().Quit(); }
  static bool IsQuitRequested() { return GetPlatform().IsQuitRequested(); }
};
}  // namespace engine
