/*
 * Turns Firebase Analytics calls into lines of the shared analytics file. The methods that write
 * check one atomic flag first, and while collection is off the call is dropped, not kept for
 * later. The user id is not remembered either: it becomes a line of its own and is not added to
 * the events that follow.
 */
#include "packages/analytics/FirebaseAnalytics.h"

#include "packages/analytics/AnalyticsLog.h"

namespace packages::analytics {
std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Disabled:
      return "Disabled";
    case DependencyStatus::Invalid:
      return "Invalid";
    case DependencyStatus::Missing:
      return "Missing";
    case DependencyStatus::Permission:
      return "Permission";
    case DependencyStatus::UpdateRequired:
      return "UpdateRequired";
    case DependencyStatus::Updating:
      return "Updating";
    // Leaves the switch, so a value outside the enum also reads "Other".
    case DependencyStatus::Other:
      break;
  }
  return "Other";
}

FirebaseAnalytics& FirebaseAnalytics::Instance() {
  static FirebaseAnalytics instance;
  return instance;
}

// The callback runs before this returns, so whatever it uses must be ready beforehand.
void FirebaseAnalytics::CheckDependencies(const std::function<void(DependencyStatus)>& done) {
  if (done) done(DependencyStatus::Available);
}

void FirebaseAnalytics::SetUserId(const std::string& userId) {
  if (collectionEnabled) AnalyticsLog::Write(backend, "user_id", engine::Json{{"id", userId}});
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (collectionEnabled) AnalyticsLog::Write(backend, "user_property", engine::Json{{"name", name}, {"value", value}});
}

void FirebaseAnalytics::LogEvent(const std::string& eventName, const std::string& parameterName,
                                 const std::string& parameterValue) {
  // The parameter's name becomes the key: "level" and "3" are written as {"level":"3"}.
  if (collectionEnabled) AnalyticsLog::Write(backend, eventName, engine::Json{{parameterName, parameterValue}});
}
}  // namespace packages::analytics
