/*
 * Sends game events to Firebase Analytics once its dependency check has succeeded. Start publishes
 * the component and requests the check; the answer passes through OnDependencyStatus to
 * InitializeFirebase, which raises `firebaseInitialized` as its last step. The public event
 * methods go through the private LogEvent, which tests that flag, so earlier events are discarded
 * and not queued.
 */
#include "screens/analytics/FireBase.h"

#include <string>

#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "race/bridges/Bridge.h"

using engine::Log;
using packages::analytics::DependencyStatus;
using packages::analytics::FirebaseAnalytics;

namespace {
// Firebase's standard names.
constexpr const char* signUpMethodProperty = "sign_up_method";
constexpr const char* selectContentEvent = "select_content";
constexpr const char* selectItemEvent = "select_item";
}  // namespace

void FireBase::Start() {
  instance_ = this;
  // Installed before the check is requested, because the answer can arrive inside that call and
  // the component should already be reachable by then.
  Bridge<IFireBase>::Install(this);
  engine::ObjectRef<FireBase> self = this;
  // The desktop client answers at once on this thread, which is the main thread.
  FirebaseAnalytics::Instance().CheckDependencies([self](DependencyStatus status) {
    if (FireBase* firebase = self.Get()) firebase->OnDependencyStatus(status);
  });
}

void FireBase::OnDestroy() {
  // A later started component may have taken over the reference, and then it must stay.
  if (instance_.Get() == this) instance_ = nullptr;
  Bridge<IFireBase>::Uninstall(this);
}

void FireBase::OnDependencyStatus(DependencyStatus status) {
  dependencyStatus = status;
  if (status == DependencyStatus::Available) {
    InitializeFirebase();
  } else {
    // `firebaseInitialized` stays false on this path, which is what keeps LogEvent dropping
    // events.
    Log::Error("Could not resolve all Firebase dependencies: " + std::string(packages::analytics::ToString(status)));
  }
}

void FireBase::InitializeFirebase() {
  FirebaseAnalytics& analytics = FirebaseAnalytics::Instance();
  Log::Info("Enabling data collection.");
  analytics.SetAnalyticsCollectionEnabled(true);
  Log::Info("Set user properties.");
  analytics.SetUserProperty(signUpMethodProperty, "Google");
  analytics.SetUserId(userIdPrefix + engine::Application::DeviceUniqueIdentifier());
  // Goes straight to the analytics object: the member LogEvent would drop it, since the flag is
  // set only on the next line.
  analytics.LogEvent("MySuperLOG", "Log1", "Logged");
  firebaseInitialized = true;
}

void FireBase::LogEvent(const std::string& eventName, const std::string& parameterName,
                        const std::string& parameterValue) {
  if (!firebaseInitialized) return;
  FirebaseAnalytics::Instance().LogEvent(eventName, parameterName, parameterValue);
}

void FireBase::WinLevel(int level, GameMode mode) {
  LogEvent("WinLevel", "LevelIndex: " + std::to_string(level), std::string("GameMode: ") + GameModeName(mode));
}

void FireBase::LoseLevel(int level, GameMode mode) {
  LogEvent("LoseLevel", "LevelIndex: " + std::to_string(level), std::string("GameMode: ") + GameModeName(mode));
}

void FireBase::InterestialAdRequest() { LogEvent("InterestialAdRequest", "RequestAd", "Requested"); }

void FireBase::OpenMenu(const std::string& name) {
  // One opened menu sends two events, so adding up the counts of both names would count it twice.
  LogEvent(selectContentEvent, "Menu", name);
  LogEvent("MENUS", "OpenMenu", name);
}

void FireBase::ButtonClick(const std::string& name) {
  LogEvent(selectItemEvent, "ClickOn", name);
  LogEvent("CLICKS", "ClickOn", name);
}
