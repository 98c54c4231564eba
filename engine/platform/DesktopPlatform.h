#pragma once

#include "engine/platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
/// Settings of the desktop platform that no desktop query can answer.
struct DesktopPlatformSettings {
  /// Persistent data folder; empty: $LEAPRUN_DATA_DIR, else $XDG_DATA_HOME/leaprun, else
  /// ~/.local/share/leaprun.
  std::string dataDirectory;
  std::string version = "1.0.0";
  std::string identifier = "com.leaprun.game";
  bool developmentBuild = false;
  /// Program that opens web addresses; it gets the address as its only argument.
  std::string urlOpener = "xdg-open";
  std::vector<std::string> installedPackages;
  /// The application's read-only data folder; empty: the folder of the running program.
  std::string applicationDataPath;
};

/// The platform of a desktop Linux run. The system language comes from the locale environment
/// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); the device id is made once and kept in the data folder.
class DesktopPlatform final : public Platform {
 public:
  DesktopPlatform() = default;
  explicit DesktopPlatform(DesktopPlatformSettings settings);

  engine::SystemLanguage SystemLanguage() const override;
  std::string DeviceUniqueIdentifier() override;
  std::string DeviceModel() const override;
  std::string OperatingSystem() const override;
  RuntimePlatform GetRuntimePlatform() const override { return RuntimePlatform::LinuxPlayer; }
  bool IsDevelopmentBuild() const override { return settings.developmentBuild; }
  std::string Version() const override { return settings.version; }
  std::string Identifier() const override { return settings.identifier; }
  std::string PersistentDataPath() override;
  std::string DataPath() const override;
  std::vector<std::string> InstalledPackages() const override { return settings.installedPackages; }
  /// Answers at once: a desktop has no advertising identifier.
  void RequestAdvertisingId(AdvertisingIdCallback callback) override;
  /// Vibration does nothing on a desktop.
  void Vibrate() override {}
  void VibrateFor(std::int64_t) override {}
  void VibratePattern(const std::vector<std::int64_t>&, int) override {}
  /// ViaLocalArea while a non-loopback network interface is up, else NotReachable.
  NetworkReachability InternetReachability() const override;
  /// Starts the opener program with the address as its one argument (no shell).
  bool OpenURL(std::string_view url) override;
  std::int64_t DeviceUnixTime() const override;
  int DeviceUtcOffsetSeconds(std::int64_t unixTime) const override;

 private:
  DesktopPlatformSettings settings;
  std::optional<std::string> deviceId;
};
}  // namespace engine
