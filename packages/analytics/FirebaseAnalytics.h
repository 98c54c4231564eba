#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace packages::analytics {
/// The answer of Firebase's dependency check.
enum class DependencyStatus {
  Available = 0,
  Disabled = 1,
  Invalid = 2,
  Missing = 3,
  Permission = 4,
  UpdateRequired = 5,
  Updating = 6,
  /// Unavailable for another reason.
  Other = 7,
};

/// The name of a status ("Available", "Other", ...).
std::string_view ToString(DependencyStatus status);

/// The Firebase Analytics client on the desktop: events, the user id and user properties become lines of the analytics
/// file (`AnalyticsLog`) under the back-end "firebase" while collection is enabled (it is by default). The user id is
/// written as the event "user_id" ({"id": ...}) and a user property as "user_property" ({"name": ..., "value": ...}).
/// Safe from any thread.
class FirebaseAnalytics {
 public:
  /// The back-end name its lines carry.
  static constexpr std::string_view backend = "firebase";

  /// The process's client.
  static FirebaseAnalytics& Instance();

  /// Checks what the client needs and answers with the result, at once on the calling thread: on the desktop
  /// nothing is missing.
  void CheckDependencies(const std::function<void(DependencyStatus)>& done);

  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled = enabled; }
  bool AnalyticsCollectionEnabled() const { return collectionEnabled; }

  void SetUserId(const std::string& userId);
  void SetUserProperty(const std::string& name, const std::string& value);
  /// An event with one text parameter.
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);

 private:
  std::atomic<bool> collectionEnabled = true;
};
}  // namespace packages::analytics
