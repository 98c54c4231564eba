#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "packages/analytics/FirebaseAnalytics.h"
#include "race/bridges/IFireBase.h"

/// The game's Firebase Analytics events. When it begins to run it checks Firebase's dependencies and, when they are
/// available, enables collection and names the user; until then, and for good after a failed check, every event is
/// dropped without a word. Each event carries one text parameter. While it is the one in use it is the race's level
/// analytics bridge.
class FireBase : public engine::Behaviour, public IFireBase {
  ENGINE_TYPE(FireBase)

  /// The component in use (the latest started), or null.
  static FireBase* Instance() { return instance_.Get(); }

  /// The prefix of the analytics user id; the device's identifier follows it.
  static constexpr const char* userIdPrefix = "Tintrun3D_User";

  /// The answer of the dependency check; `Other` until it arrives.
  packages::analytics::DependencyStatus dependencyStatus = packages::analytics::DependencyStatus::Other;
  bool firebaseInitialized = false;

  void Start() override;
  void OnDestroy() override;

  /// "WinLevel" / "LoseLevel": "LevelIndex: " + level = "GameMode: " + the mode's name.
  void WinLevel(int level, GameMode mode) override;
  void LoseLevel(int level, GameMode mode) override;
  /// "InterestialAdRequest": "RequestAd" = "Requested"; at every interstitial request.
  void InterestialAdRequest();
  /// The standard select-content event ("Menu" = `name`), then "MENUS" ("OpenMenu" = `name`).
  void OpenMenu(const std::string& name);
  /// The standard select-item event, then "CLICKS", each with "ClickOn" = `name`.
  void ButtonClick(const std::string& name);

  /// Forgets the component in use. Tests only.
  static void ResetForTests() { instance_ = nullptr; }

 private:
  void OnDependencyStatus(packages::analytics::DependencyStatus status);
  void InitializeFirebase();
  void LogEvent(const std::string& eventName, const std::string& parameterName, const std::string& parameterValue);

  static inline engine::ObjectRef<FireBase> instance_;
};
