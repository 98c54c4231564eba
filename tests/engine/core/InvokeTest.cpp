/*
 * Checks calls delayed by method name: when they fire, and what cancels or holds them. Delayed
 * lists its methods in an invoke table and records the frame number of each call, so the tests
 * compare whole frame numbers instead of times. Nothing fires until Step advances the clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using ::testing::ElementsAre;

namespace {

class Delayed : public engine::Behaviour {
  ENGINE_TYPE(Delayed)

  void Ping() { calls.push_back(engine::Time::FrameCount()); }
  void Pong() { pongs.push_back(engine::Time::FrameCount()); }

  const engine::InvokeTable& Invokables() const override {
    static const engine::InvokeTable table =
        engine::InvokeTable::Of<Delayed>({{"Ping", &Delayed::Ping}, {"Pong", &Delayed::Pong}});
    return table;
  }

  std::vector<std::int64_t> calls;
  std::vector<std::int64_t> pongs;
};

class InvokeTest : public testing_support::EngineFixture {
 protected:
  Delayed* delayed = GameObject::Create("d")->AddComponent<Delayed>();
};

TEST_F(InvokeTest, FiresOnceWhenDueAndCancelStopsIt) {
  delayed->Invoke("Ping", 0.05f);  // 3 frames of 1/60 s
  delayed->Invoke("Pong", 0.05f);
  EXPECT_TRUE(delayed->IsInvoking("Ping"));
  delayed->CancelInvoke("Pong");
  Step(10);
  EXPECT_THAT(delayed->calls, ElementsAre(3));
  EXPECT_TRUE(delayed->pongs.empty());
  EXPECT_FALSE(delayed->IsInvoking());
}

TEST_F(InvokeTest, RepeatsUntilCancelledAndFiresOnADisabledBehaviour) {
  delayed->InvokeRepeating("Ping", 0.0f, 0.1f);
  delayed->SetEnabled(false);
  Step(13);
  // Without a name it cancels everything pending. Thirteen frames reach about 0.217 s, short of
  // the next call at 0.3 s.
  delayed->CancelInvoke();
  Step(20);
  EXPECT_THAT(delayed->calls, ElementsAre(1, 6, 12));  // due at 0, 0.1 and 0.2 s
}

TEST_F(InvokeTest, DestroyingTheOwnerCancelsItsCalls) {
  delayed->Invoke("Ping", 0.1f);
  engine::Object::Destroy(delayed->GetGameObject());
  // Twenty frames run well past the 0.1 s delay, so a call left behind would have come due and
  // logged an error.
  Step(20);
  EXPECT_FALSE(Logs().Contains("couldn't be called"));
}

TEST_F(InvokeTest, AnUnknownMethodIsReportedNotCalled) {
  delayed->Invoke("Missing", 0.0f);
  Step();
  EXPECT_TRUE(Logs().Contains("Trying to Invoke method: Delayed.Missing couldn't be called."));
}

TEST_F(InvokeTest, TimeScaleZeroHoldsDelayedCalls) {
  delayed->Invoke("Ping", 0.05f);
  engine::Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_TRUE(delayed->calls.empty());
  engine::Time::SetTimeScale(1.0f);
  Step(3);
  // Ten frames pass without scaled time, then three more supply the 0.05 s, which gives frame 13.
  EXPECT_THAT(delayed->calls, ElementsAre(13));
}

}  // namespace
