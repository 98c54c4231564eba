#pragma once

#include "engine/platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
/// A platform for tests: every fact is settable, opened addresses and vibrations are recorded, and the
/// persistent data folder is a fresh temporary folder removed with the platform.
/// Defaults: English, Android (with an Android package's data path), ViaLocalArea, a fixed device id, clock at
/// 2024-01-01 00:00 UTC, offset 0.
class FakePlatform final : public Platform {
 public:
  /// One recorded vibration: duration -1 for the one-shot form; pattern and repeat for the pattern form.
  struct Vibration {
    std::int64_t milliseconds = -1;
    std::vector<std::int64_t> pattern;
    int repeat = -1;
  };

  FakePlatform();
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  engine::SystemLanguage SystemLanguage() const override { return language; }
  std::string DeviceUniqueIdentifier() override { return deviceId; }
  std::string DeviceModel() const override { return deviceModel; }
  std::string OperatingSystem() const override { return operatingSystem; }
  RuntimePlatform GetRuntimePlatform() const override { return runtimePlatform; }
  bool IsEditor() const override { return editor; }
  bool IsDevelopmentBuild() const override { return developmentBuild; }
  std::string Version() const override { return version; }
  std::string Identifier() const override { return identifier; }
  std::string PersistentDataPath() override;
  std::string DataPath() const override { return dataPath; }
  std::vector<std::string> InstalledPackages() const override { return installedPackages; }
  void RequestAdvertisingId(AdvertisingIdCallback callback) override;
  void Vibrate() override;
  void VibrateFor(std::int64_t milliseconds) override;
  void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) override;
  NetworkReachability InternetReachability() const override { return reachability; }
  /// Applies the same address check as the desktop; records accepted addresses instead of opening them.
  bool OpenURL(std::string_view url) override;
  std::int64_t DeviceUnixTime() const override { return unixTime; }
  int DeviceUtcOffsetSeconds(std::int64_t) const override { return utcOffsetSeconds; }
  /// Keeps the text for the test, never on the system clipboard (even when a window installed it).
  void SetClipboardText(std::string_view text) override;
  std::string ClipboardText() override { return clipboardText; }

  void SetSystemLanguage(engine::SystemLanguage value) { language = value; }
  void SetDeviceUniqueIdentifier(std::string value) { deviceId = std::move(value); }
  void SetDeviceModel(std::string value) { deviceModel = std::move(value); }
  void SetOperatingSystem(std::string value) { operatingSystem = std::move(value); }
  void SetRuntimePlatform(RuntimePlatform value) { runtimePlatform = value; }
  /// Lets tests take the editor-only paths of the code above.
  void SetIsEditor(bool value) { editor = value; }
  void SetIsDevelopmentBuild(bool value) { developmentBuild = value; }
  void SetVersion(std::string value) { version = std::move(value); }
  void SetIdentifier(std::string value) { identifier = std::move(value); }
  void SetDataPath(std::string value) { dataPath = std::move(value); }
  void SetInstalledPackages(std::vector<std::string> value) { installedPackages = std::move(value); }
  void SetInternetReachability(NetworkReachability value) { reachability = value; }
  void SetDeviceUnixTime(std::int64_t value) { unixTime = value; }
  void SetDeviceUtcOffsetSeconds(int value) { utcOffsetSeconds = value; }

  /// The answer advertising-id requests get. With answerAtOnce false, requests wait for
  /// AnswerAdvertisingIdRequests (to test time-outs).
  void SetAdvertisingIdAnswer(std::string advertisingId, bool trackingEnabled, std::string error,
                              bool answerAtOnce = true);
  /// Answers every waiting request with the configured answer, in request order.
  void AnswerAdvertisingIdRequests();
  std::size_t PendingAdvertisingIdRequests() const { return pendingAdRequests.size(); }

  const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
  /// Every text put on the clipboard, in order.
  const std::vector<std::string>& CopiedTexts() const { return copiedTexts; }
  const std::vector<Vibration>& Vibrations() const { return vibrations; }

 private:
  engine::SystemLanguage language = engine::SystemLanguage::English;
  std::string deviceId = "0123456789abcdef0123456789abcdef";
  std::string deviceModel = "Test Device";
  std::string operatingSystem = "Android OS 13";
  RuntimePlatform runtimePlatform = RuntimePlatform::Android;
  bool editor = false;
  bool developmentBuild = false;
  std::string version = "1.0.0";
  std::string identifier = "com.leaprun.game";
  std::string dataPath = "/data/app/com.leaprun.game-1/base.apk";
  std::vector<std::string> installedPackages;
  NetworkReachability reachability = NetworkReachability::ViaLocalArea;
  std::int64_t unixTime = 1704067200;
  int utcOffsetSeconds = 0;

  std::string adId;
  bool adTracking = false;
  std::string adError = "Advertising identifier is not available";
  bool adAnswerAtOnce = true;
  std::vector<AdvertisingIdCallback> pendingAdRequests;

  std::string dataFolder;
  std::vector<std::string> openedUrls;
  std::string clipboardText;
  std::vector<std::string> copiedTexts;
  std::vector<Vibration> vibrations;
};
}  // namespace engine
