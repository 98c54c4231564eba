/*
 * Tests the analytics hub first on its own, with hand-made back-ends, and then as shipped inside a
 * booted application. A call on the hub, made directly or caused by an event of the scripted ads
 * module, leaves a line in the engine log and is passed on to the back-ends. The first group reads
 * the outcome from the log and from the shared `calls` list, the second from the log and from the
 * records that `AnalyticsLog` holds. Two `PlayerPrefs` flags decide whether a first-time event
 * goes out as well, so tests that want only the plain event set them beforehand. Logs and lists
 * pile up, which is why they are cleared just before the action under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "ShippedWindowsApp.h"
#include "ads/AdsFakes.h"
#include "core/app/CoreModuleTypes.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/LogLevel.h"
#include "packages/analytics/AnalyticsLog.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/analytics/AnalyticsValue.h"
#include "services/analytics/AppsflyerManager.h"
#include "services/analytics/TenjinManager.h"

namespace services_tests {
namespace {

using Corvane::Analytics::AnalyticsBackend;
using Corvane::Analytics::AnalyticsHub;
using Corvane::Core::IAnalyticsManager;
using Corvane::Core::Ref;
using packages::analytics::AnalyticsLog;
using Args = std::vector<std::pair<std::string, std::any>>;

/// A back-end that writes each call it receives, with its arguments, into a shared list.
class RecordingBackend : public AnalyticsBackend {
  ENGINE_TYPE(RecordingBackend)

 public:
  std::string name;
  // Points to a list owned by the fixture. `Record` uses it unchecked, so it must be set before
  // the first call arrives; `AddRecording` does this.
  std::vector<std::string>* calls = nullptr;

  void LogEvent(const std::string& event, const Args& args) override {
    // Only the number of arguments is kept, so one button parameter shows up as "LogEvent(tap,1)".
    Record("LogEvent(" + event + "," + std::to_string(args.size()) + ")");
  }
  void LogPurchase(const std::string& product, const std::string& currency, double price,
                   const std::string& transaction) override {
    // `std::to_string` writes a double with six decimals, so a price of 1.5 is recorded as
    // 1.500000 and the expected texts must spell it that way.
    Record("LogPurchase(" + product + "," + currency + "," + std::to_string(price) + "," + transaction + ")");
  }
  void LogFirstPurchase(const std::string& product) override { Record("LogFirstPurchase(" + product + ")"); }
  void LogRewardedVideoStarted(const std::string& id) override { Record("LogRewardedVideoStarted(" + id + ")"); }
  void LogFirstAdWatched(const std::string& id) override { Record("LogFirstAdWatched(" + id + ")"); }
  void LogRewardedVideoSuccess(const std::string& id) override { Record("LogRewardedVideoSuccess(" + id + ")"); }
  void LogRewardedVideoAttemptToShow(const std::string& id) override {
    Record("LogRewardedVideoAttemptToShow(" + id + ")");
  }
  void LogInterstitialWatched() override { Record("LogInterstitialWatched()"); }
  void LogRewardedVideoError(const std::string& id, const std::string& type, const std::string& code) override {
    Record("LogRewardedVideoError(" + id + "," + type + "," + code + ")");
  }
  void LogLevelUp(std::int32_t level) override { Record("LogLevelUp(" + std::to_string(level) + ")"); }

 private:
  // The back-end's name goes in front because several back-ends write into one list; this makes
  // the order among them visible too.
  void Record(const std::string& call) { calls->push_back(name + " " + call); }
};

/// A back-end that fails every call.
class ThrowingBackend : public AnalyticsBackend {
  // The hub's error line names this type, not the object, which is called "Throwing". Renaming the
  // class means changing the expected error text as well.
  ENGINE_TYPE(ThrowingBackend)

 public:
  void LogEvent(const std::string&, const Args&) override { Fail(); }
  void LogPurchase(const std::string&, const std::string&, double, const std::string&) override { Fail(); }
  void LogFirstPurchase(const std::string&) override { Fail(); }
  void LogRewardedVideoStarted(const std::string&) override { Fail(); }
  void LogFirstAdWatched(const std::string&) override { Fail(); }
  void LogRewardedVideoSuccess(const std::string&) override { Fail(); }
  void LogRewardedVideoAttemptToShow(const std::string&) override { Fail(); }
  void LogInterstitialWatched() override { Fail(); }
  void LogRewardedVideoError(const std::string&, const std::string&, const std::string&) override { Fail(); }
  void LogLevelUp(std::int32_t) override { Fail(); }

 private:
  // The message "boom" reappears at the end of the hub's error line, which shows that the text of
  // the exception is passed on.
  [[noreturn]] static void Fail() { throw std::runtime_error("boom"); }
};

/// A hub on an object of its own, set up in an application whose only other module is a scripted ads module.
class AnalyticsHubTest : public LocalCacheFixture {
 protected:
  // The application hands out this ads module when asked. A test that wants none sets `found` to
  // null before it calls `MakeHub`.
  AnalyticsHubTest() { app.found = &ads; }

  /// The hub with, as children in this order, `first` (recording), a throwing back-end and `last` (recording).
  AnalyticsHub* MakeHub(bool withBackends = true) {
    engine::GameObject* root = engine::GameObject::Create("AnalyticsHub");
    AnalyticsHub* hub = root->AddComponent<AnalyticsHub>();
    if (withBackends) {
      AddRecording("first", root);
      // Standing in the middle, the failing back-end shows both that the one before it was served
      // and that the one after it is still reached.
      engine::GameObject::Create("Throwing", root->GetTransform())->AddComponent<ThrowingBackend>();
      AddRecording("last", root);
    }
    // Back-ends are attached before set-up. `Init` is left to the tests, because one of them
    // examines the state between the two steps.
    hub->SetUp(&app);
    return hub;
  }

  void AddRecording(const std::string& name, engine::GameObject* parent) {
    auto* backend = engine::GameObject::Create(name, parent->GetTransform())->AddComponent<RecordingBackend>();
    backend->name = name;
    backend->calls = &calls;
  }

  /// The engine's info lines since the last `Clear`.
  std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : Logs().Entries()) {
      // Keeping to the info level leaves out the error lines that the throwing back-end causes, so
      // tests can compare the list exactly.
      if (entry.level == engine::LogLevel::Info) lines.push_back(entry.message);
    }
    return lines;
  }

  ads_tests::FakeAdsApp app;
  ads_tests::FakeAdsManager ads;
  std::vector<std::string> calls;
};

TEST_F(AnalyticsHubTest, EveryCallIsLoggedAndReachesEveryBackEndPastOneThatThrows) {
  // Both flags are set so that the purchase and the rewarded success count as repeats. Otherwise
  // these two cases would give a second line and two more calls, and the one-line expectation
  // would fail.
  engine::PlayerPrefs::SetInt(AnalyticsHub::WATCHED_AD, 1);
  engine::PlayerPrefs::SetInt(AnalyticsHub::MADE_PURCHASE, 1);
  AnalyticsHub* hub = MakeHub();
  struct Case {
    const char* operation;
    std::function<void()> call;
    const char* line;
    const char* received;
  };
  // Each case pairs a hub call with its operation name for the error line, its info line, and the
  // text a recording back-end should note down.
  const std::vector<Case> cases = {
      {"LogEvent",
       [&] {
         hub->LogEvent("tap", {{"button", std::string("play")}});
       },
       "ANALYTICS EVENT: tap", "LogEvent(tap,1)"},
      {"LogPurchase", [&] { hub->LogPurchase("gems", "EUR", 1.5, "t-1"); }, "ANALYTICS PURCHASE EVENT: gems",
       "LogPurchase(gems,EUR,1.500000,t-1)"},
      {"LogFirstPurchase", [&] { hub->LogFirstPurchase("gems"); }, "ANALYTICS FIRST PURCHASE EVENT: gems",
       "LogFirstPurchase(gems)"},
      {"LogRewardedVideoStarted", [&] { hub->LogRewardedVideoStarted("revive"); }, "ANALYTICS REWARDED STARTED: revive",
       "LogRewardedVideoStarted(revive)"},
      {"LogFirstAdWatched", [&] { hub->LogFirstAdWatched("revive"); }, "ANALYTICS FIRST REWARDED SUCCESS: revive",
       "LogFirstAdWatched(revive)"},
      {"LogRewardedVideoSuccess", [&] { hub->LogRewardedVideoSuccess("revive"); }, "ANALYTICS REWARDED SUCCESS: revive",
       "LogRewardedVideoSuccess(revive)"},
      {"LogRewardedVideoAttemptToShow", [&] { hub->LogRewardedVideoAttemptToShow("revive"); },
       "ANALYTICS REWARDED ATTEMPT: revive", "LogRewardedVideoAttemptToShow(revive)"},
      {"LogInterstitialWatched", [&] { hub->LogInterstitialWatched(); }, "ANALYTICS INTERSTITIAL WATCHED",
       "LogInterstitialWatched()"},
      {"LogRewardedVideoError", [&] { hub->LogRewardedVideoError("revive", "NoFill", "3"); },
       "ANALYTICS REWARDED ERROR: revive", "LogRewardedVideoError(revive,NoFill,3)"},
      {"LogLevelUp", [&] { hub->LogLevelUp(7); }, "ANALYTICS LEVEL UP: 7", "LogLevelUp(7)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Both records start empty for each case, so the comparisons below prove that nothing extra
    // was logged or sent.
    calls.clear();
    Logs().Clear();
    c.call();
    EXPECT_EQ(InfoLines(), std::vector<std::string>{c.line});
    // Exactly two entries in child order: the exception between them neither stopped the round nor
    // led to a second attempt.
    EXPECT_EQ(calls, (std::vector<std::string>{std::string("first ") + c.received, std::string("last ") + c.received}));
    EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error,
                                std::string("Analytics back-end ThrowingBackend failed in ") + c.operation + ": boom"));
  }
}

// The flags must be unset when this test begins, since the first round of each case depends on it.
TEST_F(AnalyticsHubTest, TheFirstRewardedSuccessAndTheFirstPurchaseOfAnInstallSendAFirstTimeEventOnce) {
  AnalyticsHub* hub = MakeHub();
  struct Case {
    std::string_view flag;
    std::function<void()> call;
    std::vector<std::string> firstLines;
    std::vector<std::string> firstCalls;
  };
  // The order differs between the two records. The log shows the plain line first and the
  // first-time line after it, while the back-ends receive the first-time event before the plain
  // one. The hub thus logs the plain event, sends the first-time event completely, and only then
  // passes on the plain one.
  const std::vector<Case> cases = {
      {AnalyticsHub::WATCHED_AD,
       [&] { hub->LogRewardedVideoSuccess("revive"); },
       {"ANALYTICS REWARDED SUCCESS: revive", "ANALYTICS FIRST REWARDED SUCCESS: revive"},
       {"first LogFirstAdWatched(revive)", "last LogFirstAdWatched(revive)", "first LogRewardedVideoSuccess(revive)",
        "last LogRewardedVideoSuccess(revive)"}},
      {AnalyticsHub::MADE_PURCHASE,
       [&] { hub->LogPurchase("gems", "USD", 2, "t-9"); },
       {"ANALYTICS PURCHASE EVENT: gems", "ANALYTICS FIRST PURCHASE EVENT: gems"},
       {"first LogFirstPurchase(gems)", "last LogFirstPurchase(gems)", "first LogPurchase(gems,USD,2.000000,t-9)",
        "last LogPurchase(gems,USD,2.000000,t-9)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag));
    calls.clear();
    Logs().Clear();
    c.call();
    EXPECT_EQ(InfoLines(), c.firstLines);
    EXPECT_EQ(calls, c.firstCalls);
    // The flag is stored by the first call itself, which is what makes the second round below
    // behave differently.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(c.flag), 1);

    // The second time only the plain event goes out.
    calls.clear();
    Logs().Clear();
    c.call();
    EXPECT_EQ(InfoLines(), std::vector<std::string>{c.firstLines.front()});
    // Entries 2 and 3 of the first round are the plain event for the two recording back-ends;
    // entries 0 and 1, the first-time event, must not come again.
    EXPECT_EQ(calls, (std::vector<std::string>{c.firstCalls[2], c.firstCalls[3]}));
  }
}

TEST_F(AnalyticsHubTest, AHubWithoutBackEndsStillLogsAndKeepsTheFlags) {
  AnalyticsHub* hub = MakeHub(false);
  hub->Init();
  hub->LogRewardedVideoSuccess("revive");
  hub->LogPurchase("gems", "USD", 2, "t-9");
  // The log is not cleared here, so the list also shows that neither set-up nor `Init` writes an
  // info line when there are no back-ends.
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"ANALYTICS REWARDED SUCCESS: revive", "ANALYTICS FIRST REWARDED SUCCESS: revive",
                                      "ANALYTICS PURCHASE EVENT: gems", "ANALYTICS FIRST PURCHASE EVENT: gems"}));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(AnalyticsHub::WATCHED_AD));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(AnalyticsHub::MADE_PURCHASE));
}

TEST_F(AnalyticsHubTest, AdEventsReachTheHubOnlyOnceItIsInitialisedAndNotAfterItIsGone) {
  // Marks the first ad as already watched, so that the success event below yields one line and not
  // two.
  engine::PlayerPrefs::SetInt(AnalyticsHub::WATCHED_AD, 1);
  AnalyticsHub* hub = MakeHub();
  // Raises one of each of the five ad events, and is used in all three stages: before `Init`,
  // after it, and after the hub is destroyed.
  auto raiseAll = [this] {
    ads.RaiseShowStarted("revive");
    ads.RaiseSuccessfully("revive");
    ads.RaiseAttemptToShow("revive");
    ads.RaiseInterstitialWatched();
    ads.RaiseError({"revive", "NoFill", "no ad to show"});
  };

  // Set up but not initialised: direct calls go out, ad events are not heard yet.
  raiseAll();
  EXPECT_TRUE(InfoLines().empty());
  hub->LogLevelUp(2);
  // `calls` was not cleared after the first `raiseAll`, so finding only the level-up proves that
  // no ad event had reached the back-ends either.
  EXPECT_EQ(calls, (std::vector<std::string>{"first LogLevelUp(2)", "last LogLevelUp(2)"}));

  // This is the step that makes the hub listen. The records are cleared after it to drop the
  // level-up entries from before.
  hub->Init();
  calls.clear();
  Logs().Clear();
  raiseAll();
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"ANALYTICS REWARDED STARTED: revive", "ANALYTICS REWARDED SUCCESS: revive",
                                      "ANALYTICS REWARDED ATTEMPT: revive", "ANALYTICS INTERSTITIAL WATCHED",
                                      "ANALYTICS REWARDED ERROR: revive"}));
  // For errors the back-ends receive all three parts, ending in the text "no ad to show", whereas
  // the log line names only the placement "revive".
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "first LogRewardedVideoStarted(revive)", "last LogRewardedVideoStarted(revive)",
                       "first LogRewardedVideoSuccess(revive)", "last LogRewardedVideoSuccess(revive)",
                       "first LogRewardedVideoAttemptToShow(revive)", "last LogRewardedVideoAttemptToShow(revive)",
                       "first LogInterstitialWatched()", "last LogInterstitialWatched()",
                       "first LogRewardedVideoError(revive,NoFill,no ad to show)",
                       "last LogRewardedVideoError(revive,NoFill,no ad to show)"}));

  // `Destroy` takes effect during `Step`, so the events are raised only afterwards. The ads module
  // outlives the hub and would otherwise still have a listener that no longer exists.
  engine::Object::Destroy(hub->GetGameObject());
  Step();
  Logs().Clear();
  raiseAll();
  EXPECT_TRUE(InfoLines().empty());
}

TEST_F(AnalyticsHubTest, WithoutAnAdsModuleTheHubFollowsNoAdEvents) {
  // Must come before `MakeHub`, which passes the application to the hub. The fake is still raised
  // directly below, to show that the hub never attached to it.
  app.found = nullptr;
  AnalyticsHub* hub = MakeHub();
  // `Init` has to cope with the missing module, and the two events below then find no listener.
  hub->Init();
  ads.RaiseSuccessfully("revive");
  ads.RaiseInterstitialWatched();
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_TRUE(calls.empty());
}

// The type held in the `std::any` decides the text: a string literal is stored as a character
// pointer and needs its own handling beside `std::string`, and booleans are written with a
// capital. 2 to the power of 40 checks that 64-bit values are not cut to 32 bits. An empty value
// gives an empty text and does not throw.
TEST(AnalyticsValue, TextsOfParameterValues) {
  using Corvane::Analytics::AnalyticsValue;
  EXPECT_EQ(AnalyticsValue::ToText(std::string("play")), "play");
  EXPECT_EQ(AnalyticsValue::ToText("menu"), "menu");
  EXPECT_EQ(AnalyticsValue::ToText(true), "True");
  EXPECT_EQ(AnalyticsValue::ToText(false), "False");
  EXPECT_EQ(AnalyticsValue::ToText(-12), "-12");
  EXPECT_EQ(AnalyticsValue::ToText(std::int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(AnalyticsValue::ToText(0.1), "0.1");
  EXPECT_EQ(AnalyticsValue::ToText(2.5f), "2.5");
  EXPECT_EQ(AnalyticsValue::ToText(std::any()), "");
}

TEST_F(AnalyticsHubTest, AppsflyerGathersTheFirstValueOfEachNameOnlyWhenTrackingCustomEvents) {
  auto* appsflyer = engine::GameObject::Create("Appsflyer")->AddComponent<Corvane::Analytics::AppsflyerManager>();
  // The arguments are a list of pairs, so a name can occur twice. "button" comes with "play" and
  // then "exit", and the earlier value is kept; the number 2 becomes text.
  appsflyer->LogEvent("tap", {{"button", std::string("play")}, {"count", 2}, {"button", std::string("exit")}});
  EXPECT_EQ(appsflyer->LastEventValues(), (std::map<std::string, std::string>{{"button", "play"}, {"count", "2"}}));
  appsflyer->trackCustomEvents = false;
  appsflyer->LogEvent("tap", {{"button", std::string("exit")}});
  // With tracking off, the call leaves the gathered values as they were, so "play" from the
  // earlier event is still there.
  EXPECT_EQ(appsflyer->LastEventValues().at("button"), "play");
}

/// The remote-settings sync as the Tenjin back-end sees it: each request waits until the test answers it.
class FakeCloudConfig : public Corvane::Core::Module, public Corvane::Core::ICloudConfigManager {
 public:
  using Answer = Corvane::Core::Promise<std::shared_ptr<void>>;

  // Returns an unanswered promise and keeps it in `pending` for the test to resolve. A further
  // request would replace it, so only the latest one can be answered; `asked` still lists the type
  // names of all requests made here.
  Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> LoadConfig(const Corvane::Core::RecordType& type) override {
    asked.push_back(type.Name());
    pending = Answer::Create();
    return pending;
  }
  // This variant is not followed: it leaves `asked` and `pending` alone, and nobody keeps its
  // promise to resolve it.
  Ref<Corvane::Core::IPromise<>> LoadConfig(void*, const Corvane::Core::RecordType&) override {
    return Corvane::Core::Promise<>::Create();
  }

  std::vector<std::string> asked;
  Ref<Answer> pending;
};

/// The shipped analytics hub and its back-ends, booted with a scripted ads module and a scripted settings sync.
class ShippedAnalyticsTest : public ShippedWindowsApp {
 protected:
  // The fakes are registered before booting because the boot links refer to them by these names.
  // The device clock is set first so that the time in a sent record can be compared exactly.
  // Clearing the log before the boot, not after it, keeps the start-up lines for the tests to
  // read. A failed boot ends here, and the test body is skipped.
  void SetUp() override {
    Corvane::Core::CoreModuleTypes::RegisterModule<ads_tests::FakeAdsManager, Corvane::Core::Module,
                                                   Corvane::Core::IAdsManager>(registry, "FakeAdsManager");
    Corvane::Core::CoreModuleTypes::RegisterModule<FakeCloudConfig, Corvane::Core::Module,
                                                   Corvane::Core::ICloudConfigManager>(registry, "FakeCloudConfig");
    Platform().SetDeviceUnixTime(1798362057);
    Logs().Clear();
    ASSERT_NE(BootAnalytics(false), nullptr);
  }

  // Boots the application, or restarts the one already running, and then looks up both fakes
  // again. Tests must use `ads` and `config` as they stand after this call and not keep older
  // copies. Either pointer is null if the module is absent or is not the expected fake, hence the
  // null checks in the tests.
  Corvane::Windows::WindowsManager* BootAnalytics(bool restart) {
    Corvane::Core::ModuleLink hub = Link("AnalyticsHub", "IAnalyticsManager");
    hub.behaviourLink.Path = "Modules/AnalyticsHub";
    Corvane::Windows::WindowsManager* booted =
        restart ? Restart()
                : Boot({Link("FakeAdsManager", "IAdsManager"), Link("FakeCloudConfig", "ICloudConfigManager"), hub});
    ads =
        dynamic_cast<ads_tests::FakeAdsManager*>(Corvane::Core::App<>::Core()->GetModule<Corvane::Core::IAdsManager>());
    config =
        dynamic_cast<FakeCloudConfig*>(Corvane::Core::App<>::Core()->GetModule<Corvane::Core::ICloudConfigManager>());
    return booted;
  }

  /// The hub's lines in the engine log since the last `Clear`.
  std::vector<std::string> AnalyticsLines() {
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : Logs().Entries()) {
      // Selects by prefix and not by level, since other parts of the running application write
      // info lines too, such as the one saying that Appsflyer is disabled.
      if (entry.message.starts_with("ANALYTICS")) lines.push_back(entry.message);
    }
    return lines;
  }

  // Reduces each stored record to its back-end and event name. It reads everything stored so far,
  // so records from before a restart are included unless the file was removed.
  static std::vector<std::string> SentEvents() {
    std::vector<std::string> events;
    for (const engine::Json& line : AnalyticsLog::ReadAll())
      events.push_back(line["backend"].get<std::string>() + " " + line["event"].get<std::string>());
    return events;
  }

  ads_tests::FakeAdsManager* ads = nullptr;
  FakeCloudConfig* config = nullptr;
};

TEST_F(ShippedAnalyticsTest, TheFirstRewardedSuccessIsSentOncePerInstallAcrossARestart) {
  ASSERT_NE(ads, nullptr);
  // This line comes from the boot in `SetUp`, so it has to be checked before the log is cleared.
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Info, "Appsflyer is disabled. Ignoring..."));
  Logs().Clear();
  ads->RaiseSuccessfully("revive");
  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{"ANALYTICS REWARDED SUCCESS: revive",
                                                        "ANALYTICS FIRST REWARDED SUCCESS: revive"}));
  const std::vector<engine::Json> sent = AnalyticsLog::ReadAll();
  // The hub logs two events but only one record is sent: this set of back-ends stores nothing for
  // the first-time event. The record's parameters are empty, so the placement "revive" does not
  // appear in it.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (engine::Json{{"time", "2026-12-27T09:00:57Z"},
                                   {"backend", "appmetrica"},
                                   {"event", "rewarded_ad_success"},
                                   {"params", engine::Json::object()}}));

  // The restart builds the application anew, but the stored flag and the sent records remain. The
  // next success is therefore a repeat with a single line, and the record it adds is the second in
  // the list.
  ASSERT_NE(BootAnalytics(true), nullptr);
  Logs().Clear();
  ads->RaiseSuccessfully("revive");
  EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{"ANALYTICS REWARDED SUCCESS: revive"});
  EXPECT_EQ(SentEvents(),
            (std::vector<std::string>{"appmetrica rewarded_ad_success", "appmetrica rewarded_ad_success"}));
}

TEST_F(ShippedAnalyticsTest, OnlyRewardedSuccessesAndClosedInterstitialsAreSent) {
  // Set after the application has booted, yet it still counts, so the hub looks at the flag when
  // the event arrives and not at start-up.
  engine::PlayerPrefs::SetInt(AnalyticsHub::WATCHED_AD, 1);
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* line;
    std::vector<std::string> sent;
  };
  // An empty `sent` list means that the event is logged by the hub but stored by no back-end. The
  // callbacks read `ads` when they run.
  const std::vector<Case> cases = {
      {"interstitial",
       [&] { ads->RaiseInterstitialWatched(); },
       "ANALYTICS INTERSTITIAL WATCHED",
       {"appmetrica interstitial_watched"}},
      {"rewarded error",
       [&] {
         ads->RaiseError({"revive", "NoFill", "no ad"});
       },
       "ANALYTICS REWARDED ERROR: revive",
       {}},
      {"show started", [&] { ads->RaiseShowStarted("revive"); }, "ANALYTICS REWARDED STARTED: revive", {}},
      {"attempt", [&] { ads->RaiseAttemptToShow("revive"); }, "ANALYTICS REWARDED ATTEMPT: revive", {}},
      {"success",
       [&] { ads->RaiseSuccessfully("revive"); },
       "ANALYTICS REWARDED SUCCESS: revive",
       {"appmetrica rewarded_ad_success"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting the file limits `SentEvents` to the current case. Removing a file that is not there
    // is no error, which matters after a case that sent nothing.
    std::filesystem::remove(AnalyticsLog::Path());
    Logs().Clear();
    c.raise();
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{c.line});
    EXPECT_EQ(SentEvents(), c.sent);
    // Events that no back-end stores must be passed over quietly, without an error line from the
    // hub.
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 0u);
  }
}

TEST_F(ShippedAnalyticsTest, TenjinReadsItsRemoteSettingsOnceEveryModuleIsInitialised) {
  using TenjinConfig = Corvane::Analytics::TenjinManager::TenjinConfig;
  struct Case {
    const char* name;
    std::shared_ptr<TenjinConfig> record;
    std::vector<std::string> lines;
  };
  // The null record stands for settings that could not be found: the request is answered, but no
  // Tenjin line may follow.
  const std::vector<Case> cases = {
      {"switched off",
       std::make_shared<TenjinConfig>(TenjinConfig{true, false}),
       {"Tenjin config loaded: enabled: False. Log custom events: False"}},
      {"switched on",
       std::make_shared<TenjinConfig>(TenjinConfig{false, true}),
       {"Tenjin config loaded: enabled: True. Log custom events: False", "Tenjin is disabled. Ignoring..."}},
      {"missing", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(config, nullptr);
    // One entry means one request during the boot. It holds in later rounds too, because the
    // restart at the end of the loop brings a new fake with an empty list.
    EXPECT_EQ(config->asked, std::vector<std::string>{"TenjinConfig"});
    Logs().Clear();
    // The log is read straight after this call, so the back-end has to react while the promise is
    // being resolved, with no engine step in between.
    config->pending->Resolve(c.record);
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : Logs().Entries()) {
      if (entry.message.starts_with("Tenjin")) lines.push_back(entry.message);
    }
    EXPECT_EQ(lines, c.lines);
    // Each case needs a new, unanswered request, so the application is restarted and `config`
    // looked up again. This also happens after the last case.
    ASSERT_NE(BootAnalytics(true), nullptr);
  }
}

}  // namespace
}  // namespace services_tests
