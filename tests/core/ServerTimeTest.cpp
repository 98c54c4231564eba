/*
 * Checks the published clock and the coroutine manager by stepping frames by hand under a device
 * time that the tests set. The clock reads 0 until Init; after that a frame step picks up the
 * device's second and tells subscribers when it differs from the last one. Nothing moves between
 * steps, so each expected value follows from the number of steps and the time set before them.
 */
#include "core/servertime/ServerTimeManager.h"

#include "CoreFixture.h"
#include "core/routines/CoroutineManager.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

using namespace Corvane::Core;

namespace {
class ServerTimeTest : public core_tests::CoreFixture {
 protected:
  ServerTimeTest() {
    // Set before the component exists, so whatever it reads from the device is already the known
    // start.
    Platform().SetDeviceUnixTime(start);
    clock = engine::GameObject::Create("ServerTimeManager")->AddComponent<ServerTimeManager>();
  }

  static constexpr std::int64_t start = 1'700'000'000;
  ServerTimeManager* clock = nullptr;
};

// Counts before it first waits, so starting it gives 1 and each later frame adds one. It never
// ends by itself, and the pointer must stay valid as long as frames are stepped.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame{};
  }
}
}  // namespace

TEST_F(ServerTimeTest, NothingIsPublishedBeforeInitialisation) {
  EXPECT_EQ(clock->Now().Value(), 0);
  EXPECT_EQ(clock->GetSecondsLeft(start + 90), start + 90) << "reads 0 as now";
  Step();
  EXPECT_EQ(clock->Now().Value(), 0);
}

TEST_F(ServerTimeTest, SecondsLeftCountFromTheCurrentSecondAndNeverGoBelowZero) {
  clock->Init();
  struct Case {
    std::int64_t stamp;
    std::int64_t left;
  };
  // The result is the stamp minus now, held at zero: start - 5 would give -5 and reads 0, start +
  // 90 gives 90.
  for (const Case& c : std::vector<Case>{{start, 0}, {start - 5, 0}, {start + 90, 90}})
    EXPECT_EQ(clock->GetSecondsLeft(c.stamp), c.left) << c.stamp - start;
}

TEST_F(ServerTimeTest, TheValueFollowsTheDeviceClockOncePerFrameBackwardsIncluded) {
  clock->Init();
  std::vector<std::int64_t> values;
  std::vector<std::pair<std::int64_t, std::int64_t>> deltas;
  clock->Now().OnValueChanged().Subscribe([&values](const std::int64_t& value) { values.push_back(value); });
  clock->Now().OnValueChangedDelta().Subscribe(
      [&deltas](const std::int64_t& old, const std::int64_t& now) { deltas.emplace_back(old, now); });
  EXPECT_TRUE(values.empty()) << "reading Now published the first second before the subscription";

  Step(3);
  EXPECT_TRUE(values.empty()) << "the same second publishes nothing";
  Platform().SetDeviceUnixTime(start + 1);
  Step();
  // One hour back from the last second; the clock follows it down instead of holding the highest
  // value seen.
  Platform().SetDeviceUnixTime(start + 1 - 3600);
  Step();
  EXPECT_EQ(values, (std::vector<std::int64_t>{start + 1, start + 1 - 3600}));
  EXPECT_EQ(deltas.back(), (std::pair<std::int64_t, std::int64_t>{start + 1, start + 1 - 3600}));
}

TEST_F(ServerTimeTest, UnixNowAndLocalNowComeFromTheDeviceClock) {
  Platform().SetDeviceUtcOffsetSeconds(2 * 3600);
  std::int64_t unix = 0;
  clock->GetUnixNow()->Done([&unix](const std::int64_t& value) { unix = value; });
  EXPECT_EQ(unix, start);
  std::chrono::local_seconds local{};
  clock->GetNow()->Done([&local](const std::chrono::local_seconds& value) { local = value; });
  // The offset shifts local time alone: 1700000000 + 7200 = 1700007200, while the Unix time above
  // stays at start.
  EXPECT_EQ(local.time_since_epoch().count(), start + 2 * 3600);
}

TEST_F(ServerTimeTest, CoroutineManagerStartsAndStopsThroughHandleVariables) {
  auto* manager = engine::GameObject::Create("CoroutineManager")->AddComponent<CoroutineManager>();
  int first = 0;
  int second = 0;
  engine::RoutineHandle handle;
  manager->Stop(handle);
  EXPECT_FALSE(handle) << "an empty variable stops nothing";

  manager->Begin(CountFrames(&first), handle);
  EXPECT_EQ(first, 1) << "the first step runs inside Begin";
  // Begin overwrites the variable, so this copy is what shows that the second start got a handle
  // of its own.
  const engine::RoutineHandle firstHandle = handle;
  manager->Begin(CountFrames(&second), handle);
  EXPECT_NE(handle, firstHandle);
  Step(2);
  EXPECT_EQ(first, 3) << "the routine whose handle was overwritten keeps running";
  manager->Stop(handle);
  EXPECT_FALSE(handle);
  Step(2);
  EXPECT_EQ(second, 3);
  // The first routine counts 1 in Begin, 3 after two frames and 5 after two more. The second was
  // stopped at 3 and stays there.
  EXPECT_EQ(first, 5);
}
