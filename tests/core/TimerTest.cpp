/*
 * Drives a CoroutineTimer frame by frame and checks in which frame each kind of wait resolves. A
 * request only queues work: the wait starts in the timer's pass of the next Step, so no promise is
 * resolved when the call returns. Tests therefore request, step, and then look at the promise, at
 * values recorded by callbacks, or at the log. The exact-fraction test first restarts the engine
 * with binary frame times.
 */
#include "core/timer/CoroutineTimer.h"

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::Core;

namespace {
class TimerTest : public core_tests::CoreFixture {
 protected:
  TimerTest() { CreateTimer(); }

  void CreateTimer() { timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<CoroutineTimer>(); }

  /// Frames of exactly 1/64 s, so that fractions of the frame time add up without rounding.
  void UseBinaryFrames() {
    engine::Engine::Settings settings;
    settings.frameTicks = engine::kTicksPerSecond / 64;
    Restart(settings);
    // The constructor's timer was made before the restart, so the tests need a new one on the
    // restarted engine.
    CreateTimer();
  }

  static bool Resolved(const Ref<IPromise<>>& promise) { return promise->CurrentState() == PromiseState::Resolved; }

  /// Steps until the promise resolves; the number of frames it took, or -1 after `limit`.
  int FramesUntilResolved(const Ref<IPromise<>>& promise, int limit = 1000) {
    for (int frames = 1; frames <= limit; ++frames) {
      // Stepping comes before the check, so the count includes the resolving frame, and a promise
      // that has already resolved gives 1, not 0.
      Step();
      if (Resolved(promise)) return frames;
    }
    return -1;
  }

  CoroutineTimer* timer = nullptr;
};
}  // namespace

TEST_F(TimerTest, WaitsNeverResolveInsideTheCallAndEndWhenTheirTimeHasCome) {
  struct Case {
    const char* name;
    std::function<Ref<IPromise<>>(CoroutineTimer&)> start;
    int frames;  // frames stepped until resolved, counting the one whose pass starts the wait
  };
  // A timed wait spends its first frame on starting and measures time from there: 0.1 s takes that
  // frame plus six more, and even 0 s needs a second frame. The waits without a duration can
  // finish in the starting frame.
  const std::vector<Case> cases = {
      {"WaitFor(0)", [](CoroutineTimer& t) { return t.WaitFor(0.0f); }, 2},
      {"WaitFor(0.1)", [](CoroutineTimer& t) { return t.WaitFor(0.1f); }, 7},
      {"WaitForUnscaled(0.1)", [](CoroutineTimer& t) { return t.WaitForUnscaled(0.1f); }, 7},
      {"WaitForNextFrame", [](CoroutineTimer& t) { return t.WaitForNextFrame(); }, 1},
      {"WaitUntil(true)", [](CoroutineTimer& t) { return t.WaitUntil([] { return true; }); }, 1},
      {"WaitForMainThread", [](CoroutineTimer& t) { return t.WaitForMainThread(); }, 1},
  };
  for (const Case& c : cases) {
    Ref<IPromise<>> promise = c.start(*timer);
    EXPECT_FALSE(Resolved(promise)) << c.name;
    EXPECT_EQ(FramesUntilResolved(promise), c.frames) << c.name;
  }
  EXPECT_EQ(timer->ActiveWaitCount(), 0u) << "finished waits leave the registry";
}

TEST_F(TimerTest, WaitUntilTestsOncePerFrameFromItsStart) {
  int calls = 0;
  // The condition turns true on its third call: one in the single step below, two in the counted
  // frames.
  Ref<IPromise<>> promise = timer->WaitUntil([&calls] { return ++calls == 3; });
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1) << "the first test is in the start step";
  EXPECT_EQ(FramesUntilResolved(promise), 2);
  EXPECT_EQ(calls, 3);
}

TEST_F(TimerTest, WaitRequestedFromAQueuedActionStartsInTheSamePass) {
  Ref<IPromise<>> inner;
  std::vector<std::string> order;
  // The inner wait and the nested action do not exist until this action runs, so both finishing
  // within one Step shows that a pass also takes work added while it runs.
  timer->EnqueueForMainThread([&] {
    order.push_back("outer");
    inner = timer->WaitUntil([] { return true; });
    timer->EnqueueForMainThread([&order] { order.push_back("queued by an action"); });
  });
  Step();
  ASSERT_TRUE(inner);
  EXPECT_TRUE(Resolved(inner));
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "queued by an action"}));
}

TEST_F(TimerTest, OnUpdateComesBeforeTheQueueAndAFailingActionLeavesTheRestForTheNextFrame) {
  std::vector<std::string> order;
  timer->OnUpdate().Subscribe([&order] { order.push_back("update"); });
  timer->EnqueueForMainThread([&order] { order.push_back("a"); });
  // The exception is logged and ends this frame's pass, so b has to wait. The action itself is
  // dropped: if it ran again in the second frame, it would hold b back once more.
  timer->EnqueueForMainThread([] { throw std::runtime_error("broken action"); });
  timer->EnqueueForMainThread([&order] { order.push_back("b"); });
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "a"}));
  EXPECT_TRUE(Logs().Contains("broken action"));
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "a", "update", "b"}));
}

TEST_F(TimerTest, CancelTable) {
  // Not started yet: not found, and the wait runs to its end.
  Ref<IPromise<>> early = timer->WaitFor(0.05f);
  EXPECT_FALSE(timer->Cancel(early));
  EXPECT_GT(FramesUntilResolved(early), 0);

  // Running: found once; the promise stays pending for ever.
  Ref<IPromise<>> running = timer->WaitFor(0.05f);
  Step();
  EXPECT_EQ(timer->ActiveWaitCount(), 1u);
  EXPECT_TRUE(timer->Cancel(running));
  EXPECT_FALSE(timer->Cancel(running));
  // Thirty frames are ample for 0.05 s, so -1 means that cancelling stopped the wait without
  // settling its promise.
  EXPECT_EQ(FramesUntilResolved(running, 30), -1);
  EXPECT_EQ(running->CurrentState(), PromiseState::Pending);

  // Finished, main-thread hop, empty promise: nothing to cancel.
  Ref<IPromise<>> done = timer->WaitForNextFrame();
  Step();
  Ref<IPromise<>> hop = timer->WaitForMainThread();
  EXPECT_FALSE(timer->Cancel(done));
  EXPECT_FALSE(timer->Cancel(hop));
  EXPECT_FALSE(timer->Cancel(nullptr));
  Step();
  EXPECT_TRUE(Resolved(hop));
  EXPECT_EQ(timer->ActiveWaitCount(), 0u);
}

TEST_F(TimerTest, EvaluateReportsFractionsOfScaledTimeAndEndsWithOne) {
  UseBinaryFrames();
  struct Case {
    float duration;
    std::vector<float> expected;
    int frames;
  };
  // Evaluate reports elapsed time over duration until the duration is passed, then a final 1 as it
  // resolves. With 4/64 s the fifth frame lands exactly on 1 and the sixth repeats it. The last
  // duration is 4.5 frames: the fifth frame gives 4/4.5, and the sixth gives 1 instead of 5/4.5.
  const std::vector<Case> cases = {
      {0.0f, {0.0f, 1.0f}, 2},
      {4.0f / 64.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 6},
      {3.0f / 64.0f * 1.5f, {0.0f, 1.0f / 4.5f, 2.0f / 4.5f, 3.0f / 4.5f, 4.0f / 4.5f, 1.0f}, 6},
  };
  for (const Case& c : cases) {
    std::vector<float> seen;
    Ref<IPromise<>> promise = timer->Evaluate(c.duration, [&seen](float t) { seen.push_back(t); });
    EXPECT_EQ(FramesUntilResolved(promise), c.frames) << c.duration;
    ASSERT_EQ(seen.size(), c.expected.size()) << c.duration;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], c.expected[i]) << c.duration << " at " << i;
  }
}

TEST_F(TimerTest, TimeScaleZeroStopsScaledWaitsOnly) {
  engine::Time::SetTimeScale(0.0f);
  std::vector<float> seen;
  Ref<IPromise<>> scaled = timer->WaitFor(0.1f);
  Ref<IPromise<>> evaluation = timer->Evaluate(0.1f, [&seen](float t) { seen.push_back(t); });
  Ref<IPromise<>> unscaled = timer->WaitForUnscaled(0.1f);
  EXPECT_EQ(FramesUntilResolved(unscaled), 7);
  Step(60);
  EXPECT_FALSE(Resolved(scaled));
  EXPECT_FALSE(Resolved(evaluation));
  for (float t : seen) EXPECT_EQ(t, 0.0f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_GT(FramesUntilResolved(scaled), 0);
  EXPECT_GT(FramesUntilResolved(evaluation), 0);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TimerTest, EvaluateWithoutCallbackAndAThrowingConditionStayPending) {
  Ref<IPromise<>> noCallback = timer->Evaluate(0.1f, {});
  Ref<IPromise<>> throwing = timer->WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
  // Twenty frames outlast a 0.1 s evaluation, so a promise still pending here is not merely a slow
  // one.
  Step(20);
  EXPECT_EQ(noCallback->CurrentState(), PromiseState::Pending);
  EXPECT_EQ(throwing->CurrentState(), PromiseState::Pending);
  EXPECT_TRUE(Logs().Contains("bad condition"));
}

TEST_F(TimerTest, WaitsRequestedOnAnotherThreadResolveOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id resolvedOn;
  Ref<IPromise<>> hop;
  Ref<IPromise<>> wait;
  std::thread worker([&] {
    hop = timer->WaitForMainThread();
    wait = timer->WaitFor(0.0f);
  });
  // Joining first makes hop and wait visible to this thread. No step has run yet, so Done is
  // attached before the hop resolves.
  worker.join();
  hop->Done([&resolvedOn] { resolvedOn = std::this_thread::get_id(); });
  // Two frames, because a zero wait starts in the first and ends in the second.
  Step(2);
  EXPECT_TRUE(Resolved(hop));
  EXPECT_TRUE(Resolved(wait));
  EXPECT_EQ(resolvedOn, mainThread);
}
