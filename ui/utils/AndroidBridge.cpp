/*
 * Keeps one replaceable bridge for the whole program and falls back to one that forwards to the
 * engine's application calls.
 */
#include "ui/utils/AndroidBridge.h"

#include "engine/platform/Application.h"

namespace Corvane::Utils::UI {
namespace {
/// Answers from the engine's platform: its list of installed packages and its vibration calls.
class PlatformAndroidBridge final : public AndroidBridge {
 public:
  bool HasLaunchIntentForPackage(std::string_view packageId) override {
    return engine::Application::IsPackageInstalled(packageId);
  }
  void Vibrate(std::int64_t milliseconds) override { engine::Application::VibrateFor(milliseconds); }
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
    engine::Application::VibratePattern(pattern, repeat);
  }
};

// Not owned: whoever installs a bridge must keep it alive until another one, or null, replaces it.
AndroidBridge* installed = nullptr;
}  // namespace

AndroidBridge& AndroidBridge::Current() {
  // Created at the first call, even when an installed bridge is the one returned.
  static PlatformAndroidBridge platformBridge;
  return installed != nullptr ? *installed : platformBridge;
}

void AndroidBridge::SetCurrent(AndroidBridge* bridge) { installed = bridge; }
}  // namespace Corvane::Utils::UI
