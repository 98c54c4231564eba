/*
 * Turns the bridge's query, which may throw, into a plain yes or no.
 */
#include "ui/utils/AndroidUtils.h"

#include "engine/diagnostics/Log.h"
#include "ui/utils/AndroidBridge.h"

#include <exception>
#include <string>

namespace Corvane::Utils::UI {
bool AndroidUtils::IsAppInstalled(std::string_view bundleID) {
  AndroidBridge& bridge = AndroidBridge::Current();
  try {
    if (bridge.HasLaunchIntentForPackage(bundleID)) return true;
  } catch (const std::exception& error) {
    // Goes on to the lines below, so a failed query logs twice: the exception, then "not
    // installed".
    engine::Log::Info("exception" + std::string(error.what()));
  }
  engine::Log::Info(std::string(bundleID) + " not installed");
  return false;
}
}  // namespace Corvane::Utils::UI
