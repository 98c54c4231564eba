#include "ui/utils/Vibration.h"

#include "engine/platform/Application.h"
#include "ui/utils/AndroidBridge.h"

namespace Corvane::Utils::UI {
namespace {
AndroidBridge* vibrator = nullptr;

/// Takes the vibrator on first use; inside an editor the engine's own one-shot vibration runs once as well.
AndroidBridge& Vibrator() {
  if (vibrator == nullptr) {
    vibrator = &AndroidBridge::Current();
    if (engine::Application::IsEditor()) engine::Application::Vibrate();
  }
  return *vibrator;
}
}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
  try {
    Vibrator().Vibrate(milliseconds);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failed vibration is not worth reporting
  }
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  try {
    Vibrator().Vibrate(pattern, repeat);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failed vibration is not worth reporting
  }
}

void Vibration::ResetForTests() { vibrator = nullptr; }
}  // namespace Corvane::Utils::UI
