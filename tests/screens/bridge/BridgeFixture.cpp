/*
 * Gives each bridge test its own preferences store and a reset process state, and undoes both
 * afterwards. The constructor makes the store current before it resets the bridge; TearDown then
 * takes down application, engine and dispatcher, and the destructor finishes with the preferences.
 */
#include "BridgeFixture.h"

#include <filesystem>

#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Promise.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/analytics/AnalyticsLog.h"
#include "screens/bridge/BridgeProcessState.h"

namespace screens_tests {

namespace {

/// The application the bridge waits for.
class BridgeTestApp : public Corvane::Core::App<BridgeTestApp> {};

}  // namespace

BridgeFixture::BridgeFixture()
    : store_(std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                     "prefs.sqlite")) {
  engine::PlayerPrefs::SetCurrent(store_.get());
  Corvane::Core::App<>::ResetForTests();
  ResetBridgeProcessState();
}

BridgeFixture::~BridgeFixture() {
  // Runs before the member `store_` is destroyed, so PlayerPrefs is not left pointing at a freed
  // store.
  engine::PlayerPrefs::ResetForTests();
  ResetBridgeProcessState();
}

void BridgeFixture::TearDown() {
  // The application goes first, before the engine fixture is torn down.
  BridgeTestApp::Unload();
  EngineFixture::TearDown();
  Corvane::Core::App<>::ResetForTests();
  Corvane::Core::Dispatcher::ResetForTests();
}

void BridgeFixture::StartApp() { BridgeTestApp::Create(nullptr, &logger_, &factory_, false); }

std::vector<std::string> BridgeFixture::Reported(std::string_view backend) {
  std::vector<std::string> names;
  for (const engine::Json& line : packages::analytics::AnalyticsLog::ReadAll()) {
    if (line.value("backend", "") == backend) names.push_back(line.value("event", ""));
  }
  return names;
}

}  // namespace screens_tests
