#pragma once

#include "engine/platform/Clipboard.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/RuntimePlatform.h"
#include "engine/platform/SystemLanguage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
/// Answer to an advertising-identifier request: the identifier (empty when unavailable), whether the user
/// allows ad tracking, and an error text (empty on success).
using AdvertisingIdCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

/// The device and application facts and controls the game uses. DesktopPlatform is the real one,
/// FakePlatform the one tests configure; Application forwards to the current one. Main thread only.
class Platform {
 public:
  /// Sleep timeout values: the screen never dims, or follows the device setting.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  virtual ~Platform() = default;

  virtual engine::SystemLanguage SystemLanguage() const = 0;
  /// A stable id of this installation: 32 lower-case hex digits.
  virtual std::string DeviceUniqueIdentifier() = 0;
  virtual std::string DeviceModel() const = 0;
  /// Operating system name and version, e.g. "Linux 6.1.0".
  virtual std::string OperatingSystem() const = 0;
  virtual RuntimePlatform GetRuntimePlatform() const = 0;

  /// Always false: this program never runs inside an editor.
  virtual bool IsEditor() const { return false; }
  virtual bool IsDevelopmentBuild() const = 0;
  /// The application's version text, e.g. "1.0.0".
  virtual std::string Version() const = 0;
  /// The application's package id, e.g. "com.leaprun.game".
  virtual std::string Identifier() const = 0;

  /// The folder for files that persist between runs, without a trailing separator; created when missing.
  virtual std::string PersistentDataPath() = 0;
  /// Where the application's own read-only data lives (on Android the installed package file), without a
  /// trailing separator.
  virtual std::string DataPath() const = 0;

  /// Package ids of the other applications installed on the device.
  virtual std::vector<std::string> InstalledPackages() const = 0;
  virtual bool IsPackageInstalled(std::string_view packageId) const;

  /// Asks for the advertising identifier. The callback runs once, on the main thread, possibly before
  /// this returns.
  virtual void RequestAdvertisingId(AdvertisingIdCallback callback) = 0;

  /// One short vibration.
  virtual void Vibrate() = 0;
  /// Vibrates for a duration in milliseconds.
  virtual void VibrateFor(std::int64_t milliseconds) = 0;
  /// Vibrates in a pattern of alternating off/on durations in milliseconds, repeating from index `repeat`
  /// (-1: play once).
  virtual void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) = 0;

  virtual NetworkReachability InternetReachability() const = 0;

  /// Opens an http or https address in the browser. Refuses any other text with a logged warning and
  /// returns false; also false when the browser could not be started.
  virtual bool OpenURL(std::string_view url) = 0;

  /// The device clock in whole seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t DeviceUnixTime() const = 0;
  /// Offset of the device's local time from UTC, in seconds, at the given instant.
  virtual int DeviceUtcOffsetSeconds(std::int64_t unixTime) const = 0;

  /// Frames per second the loop aims for; -1 is the platform default.
  int TargetFrameRate() const { return targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
  /// Seconds of inactivity before the screen dims, or NeverSleep / SystemSetting.
  int SleepTimeout() const { return sleepTimeout; }
  void SetSleepTimeout(int seconds) { sleepTimeout = seconds; }

  /// Puts the text on the system clipboard: the installed one, else a clipboard of this process.
  virtual void SetClipboardText(std::string_view text);
  /// The text SetClipboardText would have put there last, as the clipboard now holds it.
  virtual std::string ClipboardText();
  /// Installs the system clipboard (the window backend does; it must outlive its installation); null goes back
  /// to the process's own.
  void InstallClipboard(Clipboard* clipboard) { installedClipboard = clipboard; }
  Clipboard* InstalledClipboard() const { return installedClipboard; }

  /// Asks the frame loop to stop; the loop reads IsQuitRequested.
  void Quit() { quitRequested = true; }
  bool IsQuitRequested() const { return quitRequested; }
  void ClearQuitRequest() { quitRequested = false; }

 private:
  Clipboard* installedClipboard = nullptr;
  std::string processClipboard;
  int targetFrameRate = -1;
  int sleepTimeout = SystemSetting;
  bool quitRequested = false;
};
}  // namespace engine
