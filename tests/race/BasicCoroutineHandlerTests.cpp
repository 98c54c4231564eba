/*
 * Checks when in a frame each kind of wait calls back, how often, and what ends it. Tests schedule
 * a wait, advance the simulated frames with Step, and compare frame numbers taken from the engine
 * clock with the one at scheduling. Frames last 1/60 second, so durations turn into exact frame
 * counts. The last test covers the handler's single instance and what becomes of waits when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "race/scheduling/BasicCoroutineHandler.h"

namespace race_tests {
namespace {

class BasicCoroutineHandlerTest : public RaceFixture {
 protected:
  BasicCoroutineHandlerTest() {
    handler = engine::GameObject::Create("Handler")->AddComponent<BasicCoroutineHandler>();
  }

  std::int64_t Frame() const { return engine::Time::FrameCount(); }

  BasicCoroutineHandler* handler = nullptr;
};

// Records where in the frame a callback ran, using a per-frame marker written by Update.
class FrameMarker : public engine::Behaviour {
  // Starts at -1 so that it matches no frame until Update has run.
  ENGINE_TYPE(FrameMarker)
  void Update() override { updatedFrame = engine::Time::FrameCount(); }
  std::int64_t updatedFrame = -1;
};

TEST_F(BasicCoroutineHandlerTest, SingleWaitsRunOnceAtTheirPointOfTheFrame) {
  auto* marker = engine::GameObject::Create("Marker")->AddComponent<FrameMarker>();
  // Lets the marker update once, so that it holds a real frame number when the waits are
  // scheduled.
  Step();
  std::vector<std::string> calls;
  const std::int64_t start = Frame();

  handler->WaitForEndOfFrame([&] { calls.push_back("end of frame " + std::to_string(Frame() - start)); });
  // The entry ends in 1 if the marker has already updated in this frame and in 0 if it has not.
  // The expected 0 places the callback before Update.
  handler->WaitForFixedUpdate([&] {
    calls.push_back(std::string("fixed ") + (engine::Time::InFixedTimeStep() ? "in step" : "outside") + " " +
                    std::to_string(marker->updatedFrame == Frame() ? 1 : 0));
  });
  handler->WaitForSeconds(0.5f, [&] { calls.push_back("seconds at " + std::to_string(Frame() - start)); });
  handler->WaitForSeconds(0.1f, nullptr);  // an unset callback is skipped
  EXPECT_TRUE(calls.empty()) << "nothing runs inside the scheduling call";

  // The test body runs between frames, so the end-of-frame wait resolves at the end of the next frame.
  Step(40);
  // The waits were scheduled in the order end of frame, fixed, seconds, but complete in the order
  // of their points in the frame. The null callback adds no entry, which leaves three.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "fixed in step 0") << "after the next physics step, before that frame's Update";
  EXPECT_EQ(calls[1], "end of frame 1");
  EXPECT_EQ(calls[2], "seconds at 30") << "0.5 s of 1/60 s frames";
}

TEST_F(BasicCoroutineHandlerTest, WaitUntilPollsFromTheNextFrameAndCompletesOnFirstFalse) {
  int polls = 0;
  int completedAt = -1;
  const std::int64_t start = Frame();
  // The wait goes on while the test returns true and ends at the first false. Here `++polls < 3`
  // is true for 1 and 2 and false for 3, so completion comes on frame 3, and the two frames left
  // in Step(5) must not poll again.
  handler->WaitUntil([&] { return ++polls < 3; }, [&] { completedAt = static_cast<int>(Frame() - start); });
  EXPECT_EQ(polls, 0) << "never polled in the calling frame";
  Step(5);
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(completedAt, 3);

  bool done = false;
  handler->WaitUntil([] { return false; }, [&] { done = true; });
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done) << "a test false at the first poll completes on the next frame";
}

TEST_F(BasicCoroutineHandlerTest, UpdateForSecondsPassesClampedElapsedTimeThenCompletesInTheSameFrame) {
  std::vector<float> values;
  std::vector<std::int64_t> frames;
  std::int64_t completedFrame = -1;
  handler->UpdateForSeconds(
      0.05f,
      [&](float t) {
        values.push_back(t);
        frames.push_back(Frame());
      },
      [&] { completedFrame = Frame(); });
  Step(6);
  // At 1/60 second a frame, 0.05 seconds takes three frames: about 0.0167, 0.0333 and 0.05. The
  // other three frames of Step(6) must add no call.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 1.0f / 60, 1e-6);
  EXPECT_NEAR(values[1], 2.0f / 60, 1e-6);
  EXPECT_FLOAT_EQ(values[2], 0.05f) << "the last call gets exactly sec";
  EXPECT_EQ(completedFrame, frames.back());

  values.clear();
  bool completed = false;
  // A duration of zero still gets one update, with the value 0, and completes on the next frame,
  // not inside the scheduling call.
  handler->UpdateForSeconds(
      0.0f, [&](float t) { values.push_back(t); }, [&] { completed = true; });
  EXPECT_TRUE(values.empty());
  Step();
  EXPECT_EQ(values, std::vector<float>{0.0f});
  EXPECT_TRUE(completed);
}

TEST_F(BasicCoroutineHandlerTest, MissingPollIsRefusedWithALogLine) {
  bool completed = false;
  handler->WaitUntil(nullptr, [&] { completed = true; });
  handler->UpdateForSeconds(1.0f, nullptr, [&] { completed = true; });
  // 70 frames are about 1.17 seconds, longer than the 1 second asked for, so a wait accepted by
  // mistake would have completed by now.
  Step(70);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Logs().Contains("WaitUntil needs a test to poll"));
  EXPECT_TRUE(Logs().Contains("UpdateForSeconds needs a per-frame callback"));
}

TEST_F(BasicCoroutineHandlerTest, SecondHandlerRemovesItsOwnObjectAndPendingWaitsEndWithTheHandler) {
  engine::GameObject* second = engine::GameObject::Create("Second");
  // The reference turns false once the object is destroyed, so it can be tested where the raw
  // pointer could not. The object is gone after the next Step.
  engine::ObjectRef<engine::GameObject> secondRef = second;
  second->AddComponent<BasicCoroutineHandler>();
  EXPECT_EQ(BasicCoroutineHandler::Instance(), handler);
  Step();
  EXPECT_FALSE(secondRef) << "the second handler destroyed its object";
  EXPECT_EQ(BasicCoroutineHandler::Instance(), handler);

  bool fired = false;
  handler->WaitForSeconds(0.1f, [&] { fired = true; });
  // The wait needs 0.1 seconds and 20 frames give about 0.33, so silence means it was cancelled
  // with its owner. The instance must also be cleared, not left pointing at the destroyed handler.
  engine::Object::Destroy(handler->GetGameObject());
  Step(20);
  EXPECT_FALSE(fired);
  EXPECT_EQ(BasicCoroutineHandler::Instance(), nullptr);
}

}  // namespace
}  // namespace race_tests
