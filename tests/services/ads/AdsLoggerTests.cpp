/*
 * Checks how `AdsLogger` sorts rewarded-ad loads by duration and when it sends the counts to the
 * server. The fixture raises load events on a fake ads module, drives the logger's timer by
 * running frames, and keeps the reports in a fake cloud script that can be told to fail. `Wait`
 * moves real time and the server clock together, while `offset` pushes them apart to imitate a
 * suspended app. The results are read from the logger's counters and from `cloud.calls`.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AdsFakes.h"
#include "core/CoreTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IServerTime.h"
#include "core/manifest/BootConfig.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/ads/AdsLogger.h"
#include "support/EngineFixture.h"

namespace ads_tests {
namespace {

using Corvane::Ads::AdsLogger;
using Corvane::Core::CloudScriptResponseCode;

/// A server clock the test sets.
class FakeServerTime : public Corvane::Core::Module, public Corvane::Core::IServerTime {
 public:
  // The fixture stores this first value as `start`, and `Wait` builds each later server time on
  // it.
  Corvane::Core::StatefulEvent<std::int64_t> now{1'800'000'000};
  Ref<Corvane::Core::IPromise<std::int64_t>> GetUnixNow() override {
    return Corvane::Core::Promise<std::int64_t>::Resolved(now.Value());
  }
  Corvane::Core::IStatefulEvent<std::int64_t>& Now() override { return now; }
  Ref<Corvane::Core::IPromise<std::chrono::local_seconds>> GetNow() override {
    return Corvane::Core::Promise<std::chrono::local_seconds>::Create();
  }
  // Never negative: with the clock at 1'800'000'000, a stamp 10 s ahead gives 10 and a stamp 10 s
  // back gives 0.
  std::int64_t GetSecondsLeft(std::int64_t stamp) override { return std::max<std::int64_t>(0, stamp - now.Value()); }
};

/// Server functions that answer at once with the next scripted status (OK when none is left).
class FakeCloudScript : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  struct Call {
    std::string method;
    engine::Json args;
    bool logStreamEvent;
  };
  std::vector<Call> calls;
  // Each call uses up one entry from the front, so a single failure here affects the next call
  // only.
  std::deque<CloudScriptResponseCode> answers;

  Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const engine::Json& args,
                                                             const Corvane::Core::RecordType&, bool logStreamEvent,
                                                             bool) override {
    // Recorded before the status is picked, so a report that fails is counted in `calls` as well.
    calls.push_back({method, args, logStreamEvent});
    CloudScriptResponseCode code = CloudScriptResponseCode::OK;
    if (!answers.empty()) {
      code = answers.front();
      answers.pop_front();
    }
    // Even a failing status arrives through a resolved promise, with no payload; the logger has to
    // look at the code and not wait for a rejection.
    return Corvane::Core::Promise<RawResult>::Resolved(RawResult(nullptr, code));
  }
};

/// The logger over a fake ads module, on the tick clock; the server clock follows real time plus `offset`.
class AdsLoggerTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the registry is filled before it becomes current, and `timer` and `start`
  // are set before `Restart` builds a logger that receives the timer.
  AdsLoggerTest() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    engine::EngineTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    // The shipped boot configuration gives the build number.
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    AdsLogger::ResetForTests();
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
    start = clock.now.Value();
    Restart();
  }
  ~AdsLoggerTest() override {
    // The logger holds pointers to the fakes and the timer, so it goes first, while they and the
    // global state reset below still exist. Left to the member destructors, it would outlive those
    // resets.
    logger.reset();
    Corvane::Core::BootConfig::ResetForTests();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// A new logger, as after a restart of the app.
  void Restart() {
    // The new logger is constructed before the assignment destroys the old one; `Init` runs when
    // only the new one is left.
    logger = std::make_unique<AdsLogger>(Corvane::Ads::AdsLoggerServices{&cloud, &ads, &clock, timer});
    logger->Init();
  }
  /// Runs frames for `seconds` of real time, moving the server clock with it.
  void Wait(double seconds) {
    const double until = engine::Time::RealtimeSinceStartup() + seconds;
    // The small tolerance keeps rounding in the summed frame times from adding one frame too many.
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < until) {
      Step();
      // Set after the frame, in whole seconds: at 2.5 s of real time with an offset of 34 the
      // clock reads `start` + 36. A changed `offset` shows only once a further frame has run here.
      clock.now.SetValue(start + offset + static_cast<std::int64_t>(std::floor(engine::Time::RealtimeSinceStartup())));
    }
  }
  /// A load that takes `seconds`.
  void Load(double seconds) {
    ads.RaiseRequested();
    Wait(seconds);
    ads.RaiseLoaded();
  }
  // Loads that outlasted 10, 20, 30 and 60 s, in that order. A load adds to every limit it passes,
  // so the numbers do not sum to the total.
  std::array<std::int32_t, 4> Buckets() const { return logger->RequestsAfter(); }

  engine::TypeRegistry registry;
  FakeAdsManager ads;
  FakeCloudScript cloud;
  FakeServerTime clock;
  Corvane::Core::CoroutineTimer* timer = nullptr;
  std::unique_ptr<AdsLogger> logger;
  std::int64_t start = 0;
  std::int64_t offset = 0;
};

// The buckets a single load lands in, by how long it takes.
TEST_F(AdsLoggerTest, ALoadCountsInEachBucketItOutlasts) {
  struct Case {
    double seconds;
    std::array<std::int32_t, 4> buckets;
  };
  // For example, 25 s passes the limits of 10 and 20 s but not 30 s, which gives {1, 1, 0, 0}.
  const Case cases[] = {
      {5, {0, 0, 0, 0}}, {15, {1, 0, 0, 0}}, {25, {1, 1, 0, 0}}, {45, {1, 1, 1, 0}}, {70, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // The cases add up to 160 s. Without a new logger, the last one would end beyond the 125 s
    // report interval, and a report would clear the counts under test.
    Restart();
    Load(c.seconds);
    EXPECT_EQ(logger->TotalRequests(), 1);
    EXPECT_EQ(Buckets(), c.buckets) << "counted once per bucket, by the timed check or at the end, never both";
  }
}

// Only 2 s of real time pass before the load fails, so no timed check has come due. By the server
// clock it took about 36 s, and the end of the load adds the 10, 20 and 30 s buckets from that.
TEST_F(AdsLoggerTest, TheEndOfALoadCatchesUpTheChecksASuspendedAppMissed) {
  ads.RaiseRequested();
  Wait(1);
  offset = 34;  // the app was away for 34 s: the server clock moved, the real-time waits did not
  Wait(1);
  ads.RaiseLoadingFailed();
  EXPECT_EQ(Buckets(), (std::array<std::int32_t, 4>{1, 1, 1, 0}));
  // Long enough for even the 60 s check of the failed load to come due.
  Wait(70);
  EXPECT_EQ(Buckets(), (std::array<std::int32_t, 4>{1, 1, 1, 0})) << "the settled load's checks no longer count";
}

// The requests come at 0 and 15 s and the end at 25 s. The first load's 20 s mark falls 5 s after
// the newer request, so it must not count, though both requests stay in the total.
TEST_F(AdsLoggerTest, OnlyTheNewestLoadIsTimed) {
  ads.RaiseRequested();
  Wait(15);
  ads.RaiseRequested();
  Wait(10);
  ads.RaiseLoaded();
  EXPECT_EQ(logger->TotalRequests(), 2);
  EXPECT_EQ(Buckets(), (std::array<std::int32_t, 4>{1, 0, 0, 0})) << "the older load's 20 s check found the newer one";
  ads.RaiseLoaded();
  EXPECT_EQ(Buckets(), (std::array<std::int32_t, 4>{1, 0, 0, 0})) << "a second end without a load changes nothing";
}

// The first load takes 12 s and adds to the 10 s bucket only. The second takes 130 s and adds to
// all four, so the report carries 2 requests and buckets of 2, 1, 1 and 1.
TEST_F(AdsLoggerTest, ReportsAtALoadsEndAtMostEvery125Seconds) {
  Load(12);
  EXPECT_TRUE(cloud.calls.empty()) << "too soon after the start";
  ads.RaiseRequested();
  Wait(130);
  EXPECT_TRUE(cloud.calls.empty()) << "nothing is sent while no load ends";
  ads.RaiseLoaded();
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(cloud.calls[0].method, "ReportRewardedAdRequest");
  EXPECT_FALSE(cloud.calls[0].logStreamEvent);
  // Compared as text, so the order of the fields counts too. The build number comes from the boot
  // configuration in the assets, and a change there changes this line.
  EXPECT_EQ(cloud.calls[0].args.dump(),
            R"({"requests":2,"timeout10Sec":2,"timeout20Sec":1,"timeout30Sec":1,"timeout60Sec":1,"buildNumber":1})");
  EXPECT_EQ(logger->TotalRequests(), 0);
  EXPECT_EQ(Buckets(), (std::array<std::int32_t, 4>{}));

  Wait(130);
  ads.RaiseLoaded();
  EXPECT_EQ(cloud.calls.size(), 1u) << "no load was started since the accepted report";
}

// The first attempt, at 136 s, fails. The load ending at 196 s is too close to it, and the one
// ending at 262 s, 126 s after it, sends again: a failed attempt restarts the interval too.
TEST_F(AdsLoggerTest, AFailedReportKeepsTheCountsForTheNextAttempt) {
  cloud.answers = {CloudScriptResponseCode::ScriptException};
  Wait(125);
  Load(11);
  ASSERT_EQ(cloud.calls.size(), 1u);
  EXPECT_EQ(logger->TotalRequests(), 1);
  Wait(59);
  Load(1);
  EXPECT_EQ(cloud.calls.size(), 1u) << "60 s after the failed attempt";
  Wait(65);
  Load(1);
  ASSERT_EQ(cloud.calls.size(), 2u);
  // All three loads are in the second report, but only the first, of 11 s, passed the 10 s limit.
  EXPECT_EQ(cloud.calls[1].args["requests"], 3);
  EXPECT_EQ(cloud.calls[1].args["timeout10Sec"], 1);
  EXPECT_EQ(logger->TotalRequests(), 0);
}

}  // namespace
}  // namespace ads_tests
