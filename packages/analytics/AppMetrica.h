#pragma once

#include <string>
#include <string_view>

namespace packages::analytics {
/// The AppMetrica analytics client on the desktop: every reported event becomes a line of the analytics file
/// (`AnalyticsLog`) under the back-end "appmetrica". Safe from any thread.
class AppMetrica {
 public:
  /// The back-end name its lines carry.
  static constexpr std::string_view backend = "appmetrica";

  /// The process's client.
  static AppMetrica& Instance();

  /// Reports an event by its name alone, without parameters.
  void ReportEvent(const std::string& eventName);
};
}  // namespace packages::analytics
