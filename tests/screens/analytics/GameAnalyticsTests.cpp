/*
 * Checks the analytics bridges through what they leave behind: log lines, calls recorded by the
 * fake SDK and entries in the analytics file. The first fixture adds a manager with a made-up key
 * table, while the shipped-bridges test loads the real template and inspects its own table. The
 * last fixture adds the Firebase component without running a frame, so its tests can compare
 * events sent before start-up with events sent after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../bridge/BridgeFixture.h"
#include "../bridge/FakeZentavo.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/LogLevel.h"
#include "packages/analytics/AnalyticsLog.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IFireBase.h"
#include "screens/analytics/AnalyticsManager.h"
#include "screens/analytics/FireBase.h"
#include "screens/bridge/AdManager.h"
#include "screens/bridge/BridgeTypes.h"

namespace screens_tests {
namespace {

using packages::analytics::AnalyticsLog;

class AnalyticsManagerTest : public BridgeFixture {
 protected:
  // The fake SDK is a member, so it is already built when this body adds the component.
  AnalyticsManagerTest() {
    analytics = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    // Fills indexes 0 to 14 with key1 to key15, so level n finds its key at index n - 1.
    for (int level = 1; level <= 15; ++level) analytics->adjustEventKeys.push_back("key" + std::to_string(level));
  }

  FakeZentavo sdk;
  AnalyticsManager* analytics = nullptr;
};

TEST_F(AnalyticsManagerTest, ACompletedLevelIsLoggedUpTo100AndFiresTheAttributionEventsTheTableCovers) {
  struct Case {
    int level;
    bool completedLine;
    const char* attributionLine;  // null: none
  };
  // The rows sit on both sides of each limit: attribution covers levels 1 to 15, while the
  // completed line stops after 100. Levels 0 and -1 still log completion but have no key to look
  // up.
  const Case cases[] = {
      {0, true, nullptr},
      {1, true, "adjust event fired level: 1 key: key1"},
      {15, true, "adjust event fired level: 15 key: key15"},
      {16, true, nullptr},
      {100, true, nullptr},
      {101, false, nullptr},
      {-1, true, nullptr},
  };
  for (const Case& c : cases) {
    // Without the clear, the attribution line of level 15 would still be there and fail the
    // absence check for level 16.
    Logs().Clear();
    analytics->CompletedLevel(c.level);
    EXPECT_EQ(Logs().Contains("Analytic CompletedLevel" + std::to_string(c.level)), c.completedLine) << c.level;
    if (c.attributionLine) {
      EXPECT_TRUE(Logs().Contains(c.attributionLine)) << c.level;
    } else {
      // Only the common start of the line is searched, so an event fired with any key would fail
      // this.
      EXPECT_FALSE(Logs().Contains("adjust event fired")) << c.level;
    }
  }
}

TEST_F(AnalyticsManagerTest, RaceResultsNameTheOneBasedMapAndAWinAdvancesTheLevelAchievement) {
  ASSERT_EQ(Bridge<IAnalyticsManager>::Get(), analytics);
  analytics->GameWinEvent(MapIndex(0));
  analytics->GameLoseEvent(MapIndex(4));
  EXPECT_TRUE(Logs().Contains("Analytic Game Win Map 1"));
  EXPECT_TRUE(Logs().Contains("Analytic Game Lose Map 5"));
  // The whole call list is compared, so the lost race must add no call, and the win advances the
  // achievement by a single step.
  EXPECT_EQ(sdk.calls, std::vector<std::string>{"IncrementAchievement reach_the_level 1"});

  ZentavoSDK::ZentavoFacade::Uninstall(&sdk);
  analytics->GameWinEvent(MapIndex(1));  // the SDK's refusal is not observed
  EXPECT_TRUE(Logs().Contains("Analytic Game Win Map 2"));
}

using ShippedBridgesTest = BridgeFixture;

TEST_F(ShippedBridgesTest, TheShippedBridgesCarryTheAttributionTableOfFifteenLevels) {
  engine::TypeRegistry registry;
  engine::EngineTypes::Register(registry);
  RegisterBridgeTypes(registry);
  engine::TypeRegistry::SetCurrent(&registry);
  // The template path is relative to this root, so the root has to be set before the load below.
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Ui/Bridges"));

  ASSERT_NE(AnalyticsManager::instance(), nullptr);
  EXPECT_NE(AdManager::instance(), nullptr);
  const std::vector<std::string>& keys = AnalyticsManager::instance()->adjustEventKeys;
  ASSERT_EQ(keys.size(), 15u);
  for (const std::string& key : keys) {
    EXPECT_EQ(key.size(), 6u) << key;
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << key;
  }
  AnalyticsManager::instance()->CompletedLevel(15);
  // Level 15 reads index 14, the last entry, which ties the shipped table to the same one-based
  // lookup.
  EXPECT_TRUE(Logs().Contains("adjust event fired level: 15 key: " + keys[14]));
  engine::Resources::ResetForTests();
  engine::TypeRegistry::SetCurrent(nullptr);
}

class FireBaseTest : public BridgeFixture {
 protected:
  FireBaseTest() {
    // Set before the component starts, because the user id logged at start-up ends with this
    // identifier.
    Platform().SetDeviceUniqueIdentifier("device-7");
    firebase = engine::GameObject::Create("FireBase")->AddComponent<FireBase>();
  }

  /// The analytics file's Firebase lines as "event param=value".
  static std::vector<std::string> FirebaseLines() {
    std::vector<std::string> lines;
    for (const engine::Json& line : AnalyticsLog::ReadAll()) {
      // The default makes an entry without a backend count as not Firebase, so it is skipped.
      if (line.value("backend", "") != "firebase") continue;
      std::string text = line.value("event", "");
      // Parameters are read as strings; ClickOn with the value Play adds " ClickOn=Play" to the
      // event name.
      for (const auto& [name, value] : line["params"].items()) text += " " + name + "=" + value.get<std::string>();
      lines.push_back(text);
    }
    return lines;
  }

  FireBase* firebase = nullptr;
};

TEST_F(FireBaseTest, EventsBeforeInitialisationAreDroppedSilently) {
  EXPECT_EQ(FireBase::Instance(), nullptr) << "the instance is set when the component begins to run";
  // Taken before the events, so the final comparison proves they added no Info line either.
  const std::size_t logged = Logs().Count(engine::LogLevel::Info);
  firebase->WinLevel(3, GameMode::fixedLap);
  firebase->InterestialAdRequest();
  EXPECT_TRUE(FirebaseLines().empty());
  EXPECT_EQ(Logs().Count(engine::LogLevel::Info), logged);
}

TEST_F(FireBaseTest, StartUpNamesTheUserAndThenEachEventCarriesItsOneParameter) {
  // One frame lets the component begin to run; only then are the instance and the bridge expected
  // to be set.
  Engine().RunFrames(1);
  ASSERT_EQ(FireBase::Instance(), firebase);
  ASSERT_EQ(Bridge<IFireBase>::Get(), firebase);
  EXPECT_TRUE(firebase->firebaseInitialized);
  EXPECT_EQ(firebase->dependencyStatus, packages::analytics::DependencyStatus::Available);
  EXPECT_TRUE(Logs().Contains("Enabling data collection."));
  EXPECT_TRUE(Logs().Contains("Set user properties."));

  firebase->WinLevel(3, GameMode::fixedLap);
  firebase->LoseLevel(0, GameMode::battleRoyale);
  firebase->InterestialAdRequest();
  firebase->OpenMenu("Store");
  firebase->ButtonClick("Play");
  // The order matters as well as the content. For the level events the parameter's name itself
  // holds the index: "LevelIndex: 3" is the name and "GameMode: fixedLap" the value. Opening a
  // menu and clicking a button each write two lines, a select event and then their own.
  EXPECT_EQ(FirebaseLines(), (std::vector<std::string>{
                                 "user_property name=sign_up_method value=Google",
                                 "user_id id=Tintrun3D_Userdevice-7",
                                 "MySuperLOG Log1=Logged",
                                 "WinLevel LevelIndex: 3=GameMode: fixedLap",
                                 "LoseLevel LevelIndex: 0=GameMode: battleRoyale",
                                 "InterestialAdRequest RequestAd=Requested",
                                 "select_content Menu=Store",
                                 "MENUS OpenMenu=Store",
                                 "select_item ClickOn=Play",
                                 "CLICKS ClickOn=Play",
                             }));
}

}  // namespace
}  // namespace screens_tests
