/*
 * Pins down when coroutines started on a behaviour run, in which phase of a frame they resume and
 * what ends them. Small coroutines log what they do, while the tests start them, advance frames
 * with Step and compare the whole journal, so order and frame numbers are checked together. A
 * routine runs to its first wait inside StartCoroutine, so lines numbered 0 were written before
 * the first Step. Routines hold plain pointers to hosts, journals and counters, which must stay
 * alive until the routine has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using ::testing::ElementsAre;

namespace {

/// A behaviour whose routines write "<frame>:<what>" lines into a journal.
class Host : public engine::Behaviour {
  ENGINE_TYPE(Host)

  void Note(const std::string& what) { journal.push_back(std::to_string(engine::Time::FrameCount()) + ":" + what); }
  void Update() override {
    if (noteUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (noteUpdates) Note("LateUpdate");
  }

  // Part of the component, so it can't be read once the host is destroyed; the test that compares
  // lines after a destruction uses a local journal instead.
  std::vector<std::string> journal;
  bool noteUpdates = false;
  // Filled in by the test from StartCoroutine's result, so that a routine can stop itself through
  // it.
  RoutineHandle self;
};

class RoutineTest : public testing_support::EngineFixture {
 protected:
  // googletest builds a new fixture for each test, so every test begins with its own host and an
  // empty journal.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

Routine NextFrames(Host* host) {
  host->Note("begin");
  co_await engine::NextFrame{};
  host->Note("after next frame");
  co_await engine::NextFrame{};
  host->Note("end");
}

// The routine starts after frame 1 has finished, yet "begin" carries a 1: it is written during the
// StartCoroutine call, before the frame count moves on. Each later resume falls between Update and
// LateUpdate.
TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitThenResumesAfterUpdate) {
  host->noteUpdates = true;
  Step();
  host->StartCoroutine(NextFrames(host));
  Step(2);
  EXPECT_THAT(host->journal, ElementsAre("1:Update", "1:LateUpdate", "1:begin", "2:Update", "2:after next frame",
                                         "2:LateUpdate", "3:Update", "3:end", "3:LateUpdate"));
}

// Notes the scaled time in both modes, so together with the frame number from Note a line shows
// when the wait ended and how far game time had come.
Routine Seconds(Host* host, float seconds, bool realtime) {
  if (realtime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  host->Note(fmt::format("{:.4f}", engine::Time::CurrentTime()));
}

TEST_F(RoutineTest, TimedWaitsResumeInTheFirstFrameThatReachesTheirTime) {
  struct Case {
    float seconds;
    float timeScale;
    bool realtime;
    const char* expected;
  };
  // Frames are 1/60 s and the wait starts after frame 1: 0.1 s later is exactly frame 7; at half speed frame 13;
  // real time ignores the scale; zero waits for the next frame.
  const Case cases[] = {
      {0.1f, 1.0f, false, "7:0.1167"},
      {0.1f, 0.5f, false, "13:0.1083"},
      {0.1f, 0.5f, true, "7:0.0583"},
      {0.0f, 1.0f, false, "2:0.0333"},
  };
  for (const Case& c : cases) {
    // Every case counts frames and time from zero again, which also means the fixture's host has
    // to be replaced.
    Restart({});
    host = GameObject::Create("host")->AddComponent<Host>();
    // Set before the first step, so that frame 1 is scaled too: at half speed frame 13 reads
    // 13/120 = 0.1083 s. Set after it, the same frame would read 1/60 + 12/120 = 0.1167 s.
    engine::Time::SetTimeScale(c.timeScale);
    Step();
    host->StartCoroutine(Seconds(host, c.seconds, c.realtime));
    Step(20);
    EXPECT_THAT(host->journal, ElementsAre(c.expected)) << c.seconds << " s at scale " << c.timeScale;
  }
}

Routine FixedAndEndOfFrame(Host* host) {
  co_await engine::WaitForFixedUpdate{};
  host->Note(engine::Time::InFixedTimeStep() ? "fixed" : "not fixed");
  co_await engine::WaitForEndOfFrame{};
  host->Note("end of frame");
}

// Shows both waits ending within one frame: the fixed step resumes the routine ahead of Update,
// and the end-of-frame wait it then begins is met after LateUpdate of that same frame.
TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
  host->noteUpdates = true;
  host->StartCoroutine(FixedAndEndOfFrame(host));
  Step(2);  // the first fixed step falls in frame 2
  EXPECT_THAT(host->journal,
              ElementsAre("1:Update", "1:LateUpdate", "2:fixed", "2:Update", "2:LateUpdate", "2:end of frame"));
}

// The lambdas read the counter through the pointer at each check, so the caller's variable must
// outlive the routine.
Routine Conditions(Host* host, const int* counter) {
  // Already true, so the routine goes on without suspending and the next line is written in frame
  // 0.
  co_await engine::WaitUntil{[] { return true; }};
  host->Note("until met at once");
  co_await engine::WaitUntil{[counter] { return *counter >= 3; }};
  host->Note("until");
  co_await engine::WaitWhile{[counter] { return *counter < 5; }};
  host->Note("while");
}

TEST_F(RoutineTest, ConditionWaitsCheckOncePerFrameAndPassAtOnceWhenAlreadyMet) {
  int counter = 0;
  host->StartCoroutine(Conditions(host, &counter));
  for (int i = 0; i < 6; ++i) {
    // Raised before the step, so the counter equals the frame number when the conditions are
    // checked: 3 is reached in frame 3, where the second wait begins with 3 < 5 and holds until
    // frame 5.
    ++counter;
    Step();
  }
  EXPECT_THAT(host->journal, ElementsAre("0:until met at once", "3:until", "5:while"));
}

Routine Child(Host* host) {
  co_await engine::WaitForSeconds{0.05f};
  host->Note("child done");
}

Routine Parent(Host* host) {
  // The child runs to its own first wait before the parent suspends on the returned handle.
  co_await host->StartCoroutine(Child(host));
  host->Note("parent resumed");
}

// 0.05 s is three frames of 1/60 s, so the child ends in frame 3. The parent resumes in that same
// frame, not one later.
TEST_F(RoutineTest, AwaitingAnotherRoutineResumesOnceItEnds) {
  host->StartCoroutine(Parent(host));
  Step(5);
  EXPECT_THAT(host->journal, ElementsAre("3:child done", "3:parent resumed"));
}

// Never ends by itself; it has to be stopped or lose its owner. The name is kept as a bare
// pointer, so pass a string literal or something that lives as long.
Routine Looping(Host* host, const char* name) {
  for (;;) {
    host->Note(name);
    co_await engine::NextFrame{};
  }
}

Routine StopsItself(Host* host) {
  // This wait is needed: without it the body would use host->self before the test had stored the
  // handle there.
  co_await engine::NextFrame{};
  host->Note("before stop");
  // The call returns into the running body, so the stop takes effect only when the routine next
  // suspends.
  host->StopCoroutine(host->self);
  host->Note("still runs to its next wait");
  co_await engine::NextFrame{};
  host->Note("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfStopsAtItsNextWait) {
  host->self = host->StartCoroutine(StopsItself(host));
  Step(3);
  EXPECT_THAT(host->journal, ElementsAre("1:before stop", "1:still runs to its next wait"));
  EXPECT_FALSE(Engine().Routines().IsRunning(host->self.id));
}

Routine StopAllDuringStep(Host* host) {
  co_await engine::NextFrame{};
  host->Note("stopper");
  host->StopAllCoroutines();
  co_await engine::NextFrame{};
  host->Note("never");
}

// The start order matters: the stopper is resumed first in frame 1 and the loop's turn is still to
// come. Had the loop been resumed once more, "1:loop" would follow "1:stopper".
TEST_F(RoutineTest, StopAllDuringTheWalkStopsRoutinesNotYetResumed) {
  host->StartCoroutine(StopAllDuringStep(host));
  host->StartCoroutine(Looping(host, "loop"));
  Step(3);
  EXPECT_THAT(host->journal, ElementsAre("0:loop", "1:stopper"));
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

/// Notes "<name> ended" when its routine's frame is destroyed.
struct EndNote {
  std::vector<std::string>* journal;
  std::string name;
  EndNote(std::vector<std::string>* into, std::string noted) : journal(into), name(std::move(noted)) {}
  // A copy would have a destructor too and add a second "ended" line for the same routine.
  EndNote(const EndNote&) = delete;
  EndNote& operator=(const EndNote&) = delete;
  ~EndNote() { journal->push_back(name + " ended"); }
};

// Takes the name by value so that it lives in the coroutine's frame. A reference to a temporary,
// such as the std::to_string result one caller passes, would dangle after the first wait.
Routine LoopingInto(std::vector<std::string>* journal, std::string name) {
  // A local of the coroutine, so it is destroyed when the suspended frame is, although the loop
  // never exits.
  const EndNote end(journal, name);
  for (;;) {
    journal->push_back(name);
    co_await engine::NextFrame{};
  }
}

TEST_F(RoutineTest, DestroyingAnOwnerEndsItsRoutinesInStartOrderAndTheOthersKeepTheirOrder) {
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  std::vector<std::string> journal;
  for (const char* name : {"a1", "b1", "a2", "b2", "a3"}) {
    (name[0] == 'a' ? host : other)->StartCoroutine(LoopingInto(&journal, name));
  }
  Step();
  journal.clear();
  // Takes effect at the end of the next frame, so all five routines run once more before the three
  // of this owner end. The second frame then resumes only b1 and b2.
  engine::Object::Destroy(host->GetGameObject());
  Step(2);
  EXPECT_THAT(journal, ElementsAre("a1", "b1", "a2", "b2", "a3", "a1 ended", "a2 ended", "a3 ended", "b1", "b2"));
  EXPECT_EQ(Engine().Routines().RunningCount(), 2u);

  journal.clear();
  // Ends the routines within the call, with no step needed, and before the local journal they
  // write into goes out of scope.
  other->StopAllCoroutines();
  EXPECT_THAT(journal, ElementsAre("b1 ended", "b2 ended"));
}

TEST_F(RoutineTest, StoppingByHandleEndsExactlyThatRoutineAlsoAfterOthersWereRemoved) {
  std::vector<std::string> journal;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 6; ++i) handles.push_back(host->StartCoroutine(LoopingInto(&journal, std::to_string(i))));
  host->StopCoroutine(handles[1]);
  host->StopCoroutine(handles[4]);
  Step();  // the stopped two are removed from the scheduler's lists
  journal.clear();
  // Of the remaining 0, 2, 3 and 5, routine 3 is now third. A handle that merely meant a position
  // would end routine 5 here.
  host->StopCoroutine(handles[3]);
  host->StopCoroutine(handles[1]);  // already gone: nothing happens
  EXPECT_THAT(journal, ElementsAre("3 ended"));
  std::vector<bool> running;
  for (const RoutineHandle& handle : handles) running.push_back(Engine().Routines().IsRunning(handle.id));
  EXPECT_THAT(running, ElementsAre(true, false, true, false, false, true));
  host->StopAllCoroutines();  // while the journal the routines write into is still there
}

/// Starts a looping routine on its host when its routine's frame is destroyed.
struct StartOnEnd {
  Host* host;
  std::vector<std::string>* journal;
  // Runs while the host is in the middle of stopping its routines, so StartCoroutine is entered
  // from within StopAllCoroutines.
  ~StartOnEnd() { host->StartCoroutine(LoopingInto(journal, "late")); }
};

Routine StartsAnotherWhenEnded(Host* host, std::vector<std::string>* journal) {
  const StartOnEnd end{host, journal};
  for (;;) co_await engine::NextFrame{};
}

// Destroying the first routine's frame starts a second one, which writes "late" at once. The same
// StopAllCoroutines call must end that one as well, or it would keep running with a pointer to a
// local journal.
TEST_F(RoutineTest, ARoutineStartedWhileItsOwnerStopsAllIsStoppedToo) {
  std::vector<std::string> journal;
  host->StartCoroutine(StartsAnotherWhenEnded(host, &journal));
  Step();
  host->StopAllCoroutines();
  EXPECT_THAT(journal, ElementsAre("late", "late ended"));
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationAndDestructionButNotWithDisabling) {
  host->StartCoroutine(Looping(host, "loop"));
  host->SetEnabled(false);
  Step();
  EXPECT_EQ(Engine().Routines().RunningCount(), 1u);
  host->GetGameObject()->SetActive(false);
  // Checked without a step: deactivation ends routines at once, whereas the destruction below is
  // checked after a frame.
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
  // Needed for the second half, since an inactive object refuses to start routines.
  host->GetGameObject()->SetActive(true);

  host->StartCoroutine(Looping(host, "again"));
  engine::Object::Destroy(host->GetGameObject());
  Step();
  EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
  host->GetGameObject()->SetActive(false);
  // A refused start yields a handle that tests as false.
  EXPECT_FALSE(host->StartCoroutine(Looping(host, "x")));
  EXPECT_TRUE(Logs().Contains("Coroutine couldn't be started because the the game object 'host' is inactive!"));
}

Routine Throws(Host* host) {
  co_await engine::NextFrame{};
  host->Note("throwing");
  throw std::runtime_error("routine failure");
}

// The throwing routine is resumed first in frame 1, so "1:loop" right after "1:throwing" shows
// that the exception is caught for each routine and doesn't cut the frame's remaining resumes
// short.
TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  host->StartCoroutine(Throws(host));
  host->StartCoroutine(Looping(host, "loop"));
  Step(2);
  EXPECT_TRUE(Logs().Contains("routine failure"));
  EXPECT_THAT(host->journal, ElementsAre("0:loop", "1:throwing", "1:loop", "2:loop"));
}

}  // namespace
