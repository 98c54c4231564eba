/*
 * Tests how configuration records are filled from the local cache and from the backend's title
 * data, once on request and repeatedly for listed records. A real backend client talks to a
 * handler that answers from the fixture's `titleData`, while a switchable login module decides
 * whether the manager may ask. Timers and the client share the engine's clock, so running frames
 * moves both the sync period and the delivery of answers. Tests change the title data, login state
 * or settings, run frames, then check the records, the cache and the keys requested.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServicesFixture.h"
#include "core/serialization/JsonSerializator.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/config/PlayfabConfigManager.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudActionResult;
using Corvane::Core::PromiseState;
using Corvane::Playfab::PlayfabConfigManager;
using Corvane::Playfab::PlayfabConfigManagerConfig;
using Corvane::Playfab::SyncedConfig;
using engine::Json;

/// A configuration record as the editor authors it.
struct RaffleConfig {
  // The defaults differ from the cached (5, "cached") and remote values in the tests, so a result
  // shows which source each field came from.
  int spins = 3;
  std::string title = "editor";

  ENGINE_RECORD(RaffleConfig, spins, title)
};

/// The login module with a state the test sets; `Login()` answers `loginResult` at once.
class SwitchableAccount : public FakeAuthentication {
 public:
  // Kept apart from `connected`, because a player can hold a cached profile and still have no
  // connection. One test depends on that mix.
  bool LoggedIn() const override { return loggedIn; }
  Corvane::Core::HandlerList<>& OnLogin() override { return onLogin.Subscribers(); }
  // Only a success changes the state, and the attempt is counted either way. It does not raise
  // `onLogin`, so a login made by a load does not start a sync by itself; tests raise that event
  // on their own.
  Corvane::Core::Ref<Corvane::Core::IPromise<Result>> Login() override {
    ++logins;
    if (loginResult == Result::Success) {
      loggedIn = true;
      connected.SetValue(true);
    }
    return Corvane::Core::Promise<Result>::Resolved(loginResult);
  }

  bool loggedIn = true;
  Result loginResult = Result::Success;
  int logins = 0;
  Corvane::Core::EventSource<> onLogin;
};

/// The title-data sync on the engine's tick clock, over a backend whose title data the test holds.
class ConfigSyncTests : public LocalCacheFixture {
 protected:
  ConfigSyncTests() {
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
    // Stands in for the server: the login succeeds, and any other operation is treated as a
    // title-data read.
    auto handler = [this](const packages::backend_client::TransportRequest& request) -> std::pair<int, std::string> {
      if (request.operation == "LoginWithCustomID") {
        return {200, ScriptedBackend::Envelope({{"PlayFabId", "P1"}, {"SessionTicket", "ticket"}}).dump()};
      }
      const Json body = Json::parse(request.body);
      // Recorded before the refusal check, so refused reads count as requests too.
      titleRequests.push_back(body["Keys"]);
      if (refuse) {
        return {400, Json{{"code", 400},
                          {"status", "Error"},
                          {"error", "InvalidParams"},
                          {"errorCode", 1000},
                          {"errorMessage", "refused"}}
                         .dump()};
      }
      Json data = Json::object();
      // Returns all the title data the test holds, whichever keys were asked for.
      for (const auto& [key, value] : titleData) data[key] = value;
      return {200, ScriptedBackend::Envelope({{"Data", data}}).dump()};
    };
    // The client measures its time-out on the engine's clock, the same one that RunFor advances.
    client = std::make_unique<packages::backend_client::BackendClient>(
        std::make_unique<packages::backend_client::FunctionTransport>(handler),
        packages::backend_client::BackendClientSettings{.timeoutSeconds = 10,
                                                        .clock = [] { return engine::Time::RealtimeSinceStartup(); }});
    // Gives the client a session up front, and the update completes it. Whether a load counts as
    // logged in is then decided by `account` alone.
    client->LoginWithCustomID({"device", "", true, std::nullopt}, nullptr, nullptr);
    client->Update();
    settings = std::make_shared<PlayfabConfigManagerConfig>();
    settings->enableDebugLog = true;
  }

  // The manager only borrows the client, account, cache and timer. Tests hold it in a local
  // variable, so it is destroyed before the fixture members it refers to.
  std::unique_ptr<PlayfabConfigManager> MakeManager(std::vector<SyncedConfig> listed = {}) {
    return std::make_unique<PlayfabConfigManager>(
        *client, settings, PlayfabConfigManager::Collaborators{&account, &cache, timer}, std::move(listed));
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The engine steps first, so a request that a timer makes in this frame is already with the
      // client when it updates.
      Step();
      client->Update();
    }
  }
  /// Runs frames until `seconds` of real time have passed from now.
  void RunFor(double seconds) {
    // The end is a point on the engine's clock, not a number of frames. The small tolerance in the
    // loop keeps rounding in the summed frame times from adding an extra frame.
    const double end = engine::Time::RealtimeSinceStartup() + seconds;
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < end) Frames(1);
  }

  // A rejected promise does not count as settled here, so the checks that use this also prove that
  // nothing was rejected.
  static bool Settled(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    return promise->CurrentState() == PromiseState::Resolved;
  }

  Corvane::Core::CoroutineTimer* timer = nullptr;
  Corvane::LocalCacheManager::JsonSerializator cache;
  SwitchableAccount account;
  std::map<std::string, std::string> titleData;
  bool refuse = false;
  // Holds one entry per title-data read, so its size is the number of reads.
  std::vector<Json> titleRequests;
  std::unique_ptr<packages::backend_client::BackendClient> client;
  std::shared_ptr<PlayfabConfigManagerConfig> settings;
};

// What a record holds after one load: the editor's values, overlaid by the cache, overlaid by the title data.
TEST_F(ConfigSyncTests, ALoadOverlaysTheCacheAndThenTheTitleData) {
  // `cachedSpinsAfter` is empty when the cache must hold no record after the load, and a null
  // `logged` skips the log check.
  struct Case {
    const char* why;
    std::optional<RaffleConfig> cached;
    bool connected;
    CloudActionResult login;
    std::optional<std::string> title;  // the title-data value of "RaffleConfig"
    bool refused;
    int spins;
    std::string text;
    std::optional<int> cachedSpinsAfter;
    const char* logged;
  };
  // In "cache, then title data" the record starts as (3, "editor"), the cache makes it (5,
  // "cached"), and the remote title alone gives (5, "remote"). A field missing from the title data
  // thus keeps the value beneath it. A successful read is also written to the cache, as the 9 in
  // the first row shows. An unreadable value changes neither record nor cache, and offline rows
  // ignore the title data even when it is there.
  const Case cases[] = {
      {"the title data holds one field", std::nullopt, true, CloudActionResult::Success, R"({"spins":9})", false, 9,
       "editor", 9, "Config loaded"},
      {"cache, then title data", RaffleConfig{5, "cached"}, true, CloudActionResult::Success, R"({"title":"remote"})",
       false, 5, "remote", 5, "Config loaded"},
      {"offline with a cached record", RaffleConfig{5, "cached"}, false, CloudActionResult::ServiceUnavailable,
       std::nullopt, false, 5, "cached", 5, "Cannot login, using default config of type RaffleConfig"},
      {"offline with nothing cached", std::nullopt, false, CloudActionResult::Timeout, R"({"spins":9})", false, 3,
       "editor", std::nullopt, "Cannot login, using default config of type RaffleConfig"},
      {"a login on the way", std::nullopt, false, CloudActionResult::Success, R"({"spins":7})", false, 7, "editor", 7,
       "Config loaded"},
      {"no such key", RaffleConfig{5, "cached"}, true, CloudActionResult::Success, std::nullopt, false, 5, "cached", 5,
       "Cannot get title data with key RaffleConfig"},
      {"an unreadable value", std::nullopt, true, CloudActionResult::Success, R"({"spins":"many"})", false, 3, "editor",
       std::nullopt, nullptr},
      {"a refused read", RaffleConfig{5, "cached"}, true, CloudActionResult::Success, R"({"spins":9})", true, 5,
       "cached", 5, "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Cache, title data and account are shared by the rows, so each row sets all of them again
    // before it makes its manager.
    cache.Delete<RaffleConfig>();
    if (c.cached) cache.Serialize(*c.cached);
    titleData.clear();
    if (c.title) titleData["RaffleConfig"] = *c.title;
    refuse = c.refused;
    account.loggedIn = c.connected;
    account.connected.SetValue(c.connected);
    account.loginResult = c.login;
    auto manager = MakeManager();
    engine::LogCapture logs;
    RaffleConfig record;
    const auto load = manager->LoadConfig(record);
    Frames(1);
    EXPECT_TRUE(Settled(load)) << "a load never rejects";
    EXPECT_EQ(record.spins, c.spins);
    EXPECT_EQ(record.title, c.text);
    const std::optional<RaffleConfig> after = cache.Deserialize<RaffleConfig>();
    // Compares optionals, so "nothing cached" is checked as strictly as a wrong number.
    EXPECT_EQ(after ? std::optional<int>(after->spins) : std::nullopt, c.cachedSpinsAfter);
    if (c.logged != nullptr) {
      EXPECT_TRUE(logs.Contains(c.logged)) << c.logged;
    }
  }
}

TEST_F(ConfigSyncTests, ANewRecordComesFromTheTitleDataElseFromTheCacheElseIsNone) {
  struct Case {
    const char* why;
    std::optional<RaffleConfig> cached;
    bool online;
    std::optional<std::string> title;
    std::optional<RaffleConfig> expected;
  };
  // Without a record passed in, a partial value fills a fresh one: {"title":"remote"} gives (3,
  // "remote"), and the cached 5 is not mixed in as it is when an existing record is overlaid. The
  // cache is used only when no readable title data arrives.
  const Case cases[] = {
      {"nothing cached, offline", std::nullopt, false, std::nullopt, std::nullopt},
      {"cached, offline", RaffleConfig{5, "cached"}, false, std::nullopt, RaffleConfig{5, "cached"}},
      {"a fresh record from a partial value", RaffleConfig{5, "cached"}, true, R"({"title":"remote"})",
       RaffleConfig{3, "remote"}},
      {"an unreadable value keeps the cached record", RaffleConfig{5, "cached"}, true, "[1,2]",
       RaffleConfig{5, "cached"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    cache.Delete<RaffleConfig>();
    if (c.cached) cache.Serialize(*c.cached);
    titleData.clear();
    if (c.title) titleData["RaffleConfig"] = *c.title;
    account.loggedIn = c.online;
    account.connected.SetValue(c.online);
    account.loginResult = c.online ? CloudActionResult::Success : CloudActionResult::ServiceUnavailable;
    auto manager = MakeManager();
    // Two layers of emptiness: the optional tells whether the promise resolved, and the pointer
    // inside is null when no record was found.
    std::optional<std::shared_ptr<RaffleConfig>> result;
    manager->LoadConfig<RaffleConfig>()->Done([&](const std::shared_ptr<RaffleConfig>& config) { result = config; });
    Frames(1);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(*result != nullptr, c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ((*result)->spins, c.expected->spins);
      EXPECT_EQ((*result)->title, c.expected->title);
    }
  }
}

TEST_F(ConfigSyncTests, TheListedRecordsTakeTheCacheAtStartAndSyncEveryPeriod) {
  cache.Serialize(RaffleConfig{5, "cached"});
  titleData["RaffleConfig"] = R"({"spins":8})";
  // Shared with the manager, which updates this same object in place, so holders see new values
  // without fetching the record again.
  auto record = std::make_shared<RaffleConfig>();
  auto manager = MakeManager({SyncedConfig::Of(record)});
  const auto init = manager->Init();
  EXPECT_EQ(record->title, "cached") << "the cache applies before any answer";
  EXPECT_FALSE(Settled(init)) << "a start with a login waits for the first sync";
  Frames(1);
  EXPECT_TRUE(Settled(init));
  EXPECT_EQ(record->spins, 8);
  ASSERT_EQ(titleRequests.size(), 1u);
  EXPECT_EQ(titleRequests[0], Json::array({"RaffleConfig"}));

  titleData["RaffleConfig"] = R"({"spins":11})";
  // The period is left at its default, and the counts bracket it: no second read after 29 seconds,
  // one after 31, and a third after 61.
  RunFor(29);
  EXPECT_EQ(titleRequests.size(), 1u);
  EXPECT_EQ(record->spins, 8);
  RunFor(2);
  EXPECT_EQ(titleRequests.size(), 2u);
  EXPECT_EQ(record->spins, 11) << "a holder of the record sees the new values";
  RunFor(30);
  EXPECT_EQ(titleRequests.size(), 3u);
}

TEST_F(ConfigSyncTests, APeriodOfZeroOrAnEmptyListSyncsOnlyOnce) {
  struct Case {
    const char* why;
    float period;
    bool listed;
    std::size_t requests;
  };
  const Case cases[] = {
      {"a period of zero", 0, true, 1},
      {"a negative period", -5, true, 1},
      {"an empty list", 30, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The rows share the recorded requests and the settings, so the count is cleared and the
    // period set before each manager is made.
    titleRequests.clear();
    settings->autoSyncFrequency = c.period;
    auto record = std::make_shared<RaffleConfig>();
    auto manager =
        MakeManager(c.listed ? std::vector<SyncedConfig>{SyncedConfig::Of(record)} : std::vector<SyncedConfig>{});
    const auto init = manager->Init();
    Frames(1);
    EXPECT_TRUE(Settled(init));
    // Long enough for three periods of 30 seconds, so a repeat that should not exist would show up
    // in the count.
    RunFor(95);
    EXPECT_EQ(titleRequests.size(), c.requests);
  }
}

TEST_F(ConfigSyncTests, AStartWithoutALoginSyncsOnEachLaterLoginAndEachStartsItsOwnChain) {
  account.loggedIn = false;
  account.connected.SetValue(false);
  auto record = std::make_shared<RaffleConfig>();
  auto manager = MakeManager({SyncedConfig::Of(record)});
  const auto init = manager->Init();
  EXPECT_TRUE(Settled(init)) << "no login: the start does not wait";
  EXPECT_TRUE(titleRequests.empty());
  account.loggedIn = true;
  account.connected.SetValue(true);
  // Each login event syncs at once and starts its own repeating chain; a new one does not replace
  // the earlier ones. That makes 3 reads now and 3 more after one period, 6 in all.
  for (int login = 0; login < 3; ++login) account.onLogin.Raise();
  Frames(1);
  EXPECT_EQ(titleRequests.size(), 3u);
  RunFor(31);
  EXPECT_EQ(titleRequests.size(), 6u) << "three chains, each repeating";
}

TEST_F(ConfigSyncTests, ASyncOfSeveralRecordsOfflineAsksForOneLoginEach) {
  account.loggedIn = false;
  account.connected.SetValue(false);
  account.loginResult = CloudActionResult::ServiceUnavailable;
  auto first = std::make_shared<RaffleConfig>();
  auto second = std::make_shared<RaffleConfig>();
  auto manager = MakeManager({SyncedConfig::Of(first), SyncedConfig::Of(second)});
  // With no login at the start, Init makes no login attempt of its own; the exact count of 2 below
  // depends on that.
  manager->Init();
  account.loggedIn = true;  // a cached profile, but no connection
  // The sync loads the two records separately, and each load finds no connection and tries to log
  // in. Both attempts fail, so there are 2 logins and no title-data read.
  account.onLogin.Raise();
  Frames(1);
  EXPECT_EQ(account.logins, 2);
  EXPECT_TRUE(titleRequests.empty());
}

}  // namespace
}  // namespace services_tests
