#pragma once

#include <string_view>

namespace Corvane::Utils::UI {
/// Questions about the other apps on an Android device.
class AndroidUtils {
 public:
  /// True when the package `bundleID` has a launch intent. A failing query logs "exception" with its message and
  /// counts as not installed; every false answer logs "<bundleID> not installed".
  static bool IsAppInstalled(std::string_view bundleID);
};
}  // namespace Corvane::Utils::UI
