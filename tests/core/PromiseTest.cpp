/*
 * Follows promises, with and without a value, from creation to their return to a pool. Callbacks
 * subscribe to a pending promise and are run in order when it settles, while a subscription to a
 * settled promise is answered at once or dropped. Later tests build on this with chains, races and
 * groups, settlement through the dispatcher, reuse from the pool, and callbacks that throw or drop
 * the promise during the walk. Pool counts and ids are static for each promise type, so they carry
 * over between promises in one test.
 */
#include "core/promises/Promise.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::Core;
using engine::LogLevel;

namespace {
class PromiseTest : public core_tests::CoreFixture {};

// Decides whether the callback waits in a list or is answered while subscribing.
enum class Settle {
  ResolveAfter,  // subscribed while pending, then resolved
  RejectAfter,   // subscribed while pending, then rejected
  WasResolved,   // subscribed on a resolved promise
  WasRejected,   // subscribed on a rejected promise
};

enum class Subscription {
  Done,
  Catch,
  Progress,
  Always,
};

struct MatrixCase {
  Subscription subscription;
  Settle settle;
  int expectedCalls;
};

// Subscribes one recording callback to a promise of either kind and settles it as the case says.
template <class P>
int RunCase(const MatrixCase& matrixCase) {
  int calls = 0;
  auto promise = P::Create();
  // Called once in each case, before or after the subscription, so one promise is never settled
  // twice.
  auto settle = [&] {
    if (matrixCase.settle == Settle::ResolveAfter || matrixCase.settle == Settle::WasResolved) {
      // The two kinds take different arguments, so the other branch must not be compiled at all.
      if constexpr (std::is_same_v<P, Promise<>>)
        promise->Resolve();
      else
        promise->Resolve(7);
    } else {
      promise->Reject(MakeError("no"));
    }
  };
  if (matrixCase.settle == Settle::WasResolved || matrixCase.settle == Settle::WasRejected) settle();
  switch (matrixCase.subscription) {
    case Subscription::Done:
      if constexpr (std::is_same_v<P, Promise<>>)
        promise->Done([&] { ++calls; });
      else
        promise->Done([&](int) { ++calls; });
      break;
    case Subscription::Catch:
      promise->Catch([&](const Error&) { ++calls; });
      break;
    case Subscription::Progress:
      promise->Progress([&](float) { ++calls; });
      break;
    case Subscription::Always:
      if constexpr (std::is_same_v<P, Promise<>>)
        promise->Always([&] { ++calls; });
      else
        promise->Always([&](int) { ++calls; });
      break;
  }
  if (matrixCase.settle == Settle::ResolveAfter || matrixCase.settle == Settle::RejectAfter) settle();
  return calls;
}

// Covers all sixteen pairs. Always runs once in each of its four, Done and Catch in two. A late
// Progress subscriber to a resolved promise is called once, with the last value.
const std::vector<MatrixCase> kMatrix = {
    {Subscription::Done, Settle::ResolveAfter, 1},
    {Subscription::Done, Settle::RejectAfter, 0},
    {Subscription::Done, Settle::WasResolved, 1},
    {Subscription::Done, Settle::WasRejected, 0},
    {Subscription::Catch, Settle::ResolveAfter, 0},
    {Subscription::Catch, Settle::RejectAfter, 1},
    {Subscription::Catch, Settle::WasResolved, 0},
    {Subscription::Catch, Settle::WasRejected, 1},
    // Settling makes no progress report: a pending subscription hears only reports.
    {Subscription::Progress, Settle::ResolveAfter, 0},
    {Subscription::Progress, Settle::RejectAfter, 0},
    {Subscription::Progress, Settle::WasResolved, 1},
    {Subscription::Progress, Settle::WasRejected, 0},
    {Subscription::Always, Settle::ResolveAfter, 1},
    {Subscription::Always, Settle::RejectAfter, 1},
    {Subscription::Always, Settle::WasResolved, 1},
    {Subscription::Always, Settle::WasRejected, 1},
};
}  // namespace

TEST_F(PromiseTest, SubscriptionByStateMatrixHoldsForBothKinds) {
  for (std::size_t i = 0; i < kMatrix.size(); ++i) {
    EXPECT_EQ(RunCase<Promise<>>(kMatrix[i]), kMatrix[i].expectedCalls) << "value-less case " << i;
    EXPECT_EQ(RunCase<Promise<int>>(kMatrix[i]), kMatrix[i].expectedCalls) << "typed case " << i;
  }
  // A subscription to a settled promise is ordinary use, so it must not log an error.
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(PromiseTest, CallbacksOfDifferentOperationsRunInSubscriptionOrder) {
  std::vector<std::string> order;
  auto promise = Promise<int>::Create();
  promise->Done([&](int) { order.push_back("done"); });
  promise->Always([&](int) { order.push_back("always"); });
  // The next promise settles inside the source's own walk, so "next" comes before "done2".
  promise->Then([&](int) { order.push_back("then"); })->Done([&] { order.push_back("next"); });
  promise->Done([&](int) { order.push_back("done2"); });
  promise->Resolve(1);
  EXPECT_EQ(order, (std::vector<std::string>{"done", "always", "then", "next", "done2"}));
}

TEST_F(PromiseTest, SubscriptionMadeInsideASettlingCallbackRunsNestedNotAppended) {
  std::vector<std::string> order;
  auto promise = Promise<>::Create();
  promise->Done([&] {
    order.push_back("first");
    // The state is already Resolved while callbacks run, so this one is answered at once, ahead of
    // "second", and the Catch below is dropped.
    promise->Done([&] { order.push_back("nested"); });
    promise->Catch([&](const Error&) { order.push_back("never"); });
  });
  promise->Done([&] { order.push_back("second"); });
  promise->Resolve();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "second"}));
}

TEST_F(PromiseTest, ProgressReachesCallbacksAddedDuringTheSameReport) {
  auto promise = Promise<>::Create();
  std::vector<float> heard;
  promise->Progress([&](float value) {
    heard.push_back(value);
    // Grows the list while it is being walked; the walk must survive that and reach the new entry,
    // which records 0.5 * 10 = 5. The size check keeps a later report from adding another.
    if (heard.size() == 1) promise->Progress([&](float late) { heard.push_back(late * 10.0f); });
  });
  promise->ReportProgress(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 5.0f}));
}

TEST_F(PromiseTest, ProgressAfterResolutionGetsTheLastValueOrZero) {
  float heard = -1.0f;
  auto reported = Promise<bool>::Create();
  reported->ReportProgress(0.25f);
  reported->ReportProgress(1.5f);  // taken as it comes, not clamped
  reported->Resolve(true);
  reported->Progress([&](float value) { heard = value; });
  EXPECT_EQ(heard, 1.5f);

  auto silent = Promise<>::Create();
  silent->Resolve();
  silent->Progress([&](float value) { heard = value; });
  // The variable still held 1.5, so the zero comes from the silent promise.
  EXPECT_EQ(heard, 0.0f);
}

TEST_F(PromiseTest, SecondSettlementKeepsTheFirstAndLogsExactTexts) {
  auto typed = Promise<int>::Create();
  typed->Resolve(1);
  typed->Resolve(2);
  typed->Reject(MakeError("late"));
  typed->ReportProgress(0.5f);
  int seen = 0;
  typed->Done([&](int value) { seen = value; });
  // The second value was refused, not stored. The log is the one sign of it, as nothing throws.
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to relolve promise with state: Resolved"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to reject promise with state: Resolved"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to report progress on promise with state Resolved"), 1);

  auto plain = Promise<>::Create();
  plain->Reject(MakeError("first"));
  plain->Resolve();
  plain->Reject(MakeError("second"));
  plain->ReportProgress(0.5f);
  EXPECT_EQ(plain->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to relolve promise with state: Rejected"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to reject promise with state: Rejected"), 1);
  // The value-less kind has a colon after "state" here, the typed kind above has none.
  EXPECT_EQ(Logged(LogLevel::Error, "Trying to report progress on promise with state: Rejected"), 1);
}

TEST_F(PromiseTest, AlwaysAfterRejectionPassesTheDefaultValue) {
  auto flag = Promise<bool>::Create();
  // Starts as true, so false can only come from the callback.
  bool seen = true;
  flag->Always([&](bool value) { seen = value; });
  flag->Reject(MakeError("no"));
  EXPECT_FALSE(seen);

  auto reference = Promise<std::shared_ptr<std::string>>::Create();
  reference->Reject(MakeError("no"));
  std::shared_ptr<std::string> held = std::make_shared<std::string>("x");
  reference->Always([&](const std::shared_ptr<std::string>& value) { held = value; });
  EXPECT_EQ(held, nullptr);
}

TEST_F(PromiseTest, ThenPassesTheSameErrorObjectAndResolvesAfterOnSuccess) {
  const Error error = MakeError("broken");
  auto source = Promise<int>::Create();
  Error seenByHandler;
  Error seenDownstream;
  // An empty first handler is allowed. Handling the error does not swallow it: the next promise is
  // rejected with the same error after the handler has run.
  source->Then({}, [&](const Error& e) { seenByHandler = e; })->Catch([&](const Error& e) { seenDownstream = e; });
  source->Reject(error);
  EXPECT_EQ(seenByHandler, error);
  EXPECT_EQ(seenDownstream, error);
  EXPECT_EQ(ErrorMessage(seenDownstream), "broken");

  std::vector<std::string> order;
  auto chained = Promise<>::Create();
  chained->Then([&] { order.push_back("onSuccess"); })->Done([&] { order.push_back("next resolved"); });
  chained->Resolve();
  EXPECT_EQ(order, (std::vector<std::string>{"onSuccess", "next resolved"}));
}

TEST_F(PromiseTest, ThenOnASettledSourceActsBeforeReturning) {
  auto source = Promise<int>::Create();
  source->ReportProgress(0.75f);
  source->Resolve(3);
  int value = 0;
  auto next = source->Then([&](int v) { value = v; });
  EXPECT_EQ(value, 3);
  EXPECT_EQ(next->CurrentState(), PromiseState::Resolved);
  float progress = 0.0f;
  // The last progress passes along the chain. It has to reach the next promise before that one
  // resolves, since a resolved promise refuses reports.
  next->Progress([&](float p) { progress = p; });
  EXPECT_EQ(progress, 0.75f);
}

TEST_F(PromiseTest, ProgressOfAPendingSourceReachesThen) {
  auto source = Promise<>::Create();
  std::vector<float> heard;
  // No handle to the promise from Then is kept here, so the source must keep it alive while
  // pending.
  source->Then()->Progress([&](float p) { heard.push_back(p); });
  source->ReportProgress(0.1f);
  source->ReportProgress(0.9f);
  EXPECT_EQ(heard, (std::vector<float>{0.1f, 0.9f}));
}

TEST_F(PromiseTest, ThrowingCallbackPropagatesAndStopsTheRestOfItsList) {
  auto promise = Promise<int>::Create();
  bool later = false;
  promise->Done([](int) { throw std::runtime_error("callback failed"); });
  promise->Done([&](int) { later = true; });
  EXPECT_THROW(promise->Resolve(5), std::runtime_error);
  EXPECT_FALSE(later);
  // State and value are set before the walk, so an exception from a callback leaves the promise
  // resolved with 5 for later subscribers.
  EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
  int value = 0;
  promise->Done([&](int v) { value = v; });
  EXPECT_EQ(value, 5);

  auto source = Promise<>::Create();
  // The handler throws before the next promise is settled, so that one stays pending.
  auto next = source->Then([] { throw std::runtime_error("onSuccess failed"); });
  EXPECT_THROW(source->Resolve(), std::runtime_error);
  EXPECT_EQ(next->CurrentState(), PromiseState::Pending);
}

TEST_F(PromiseTest, RaceSettlesLikeTheFirstInputAndDropsTheRestSilently) {
  auto first = Promise<>::Create();
  auto second = Promise<int>::Create();
  std::vector<Ref<IPromise<>>> none;
  // A race without inputs has nothing to settle it and stays pending.
  auto forever = Promise<>::Race(none);

  auto race = Promise<>::Race(std::vector<Ref<IPromise<int>>>{second});
  auto mixed = Promise<>::Race({first, Promise<>::Create()});
  const Error error = MakeError("lost");
  Error seen;
  mixed->Catch([&](const Error& e) { seen = e; });
  first->Reject(error);
  second->Resolve(9);

  EXPECT_EQ(forever->CurrentState(), PromiseState::Pending);
  EXPECT_EQ(race->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(mixed->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(seen, error);
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(PromiseTest, TypedRacePassesTheWinningValueAndSettledInputsWinDuringTheWalk) {
  auto slow = Promise<std::string>::Create();
  auto fast = Promise<std::string>::Resolved("fast");
  // The fast input is settled already, so it wins while Race is still subscribing, although it
  // comes second.
  auto race = Promise<std::string>::Race({Ref<IPromise<std::string>>(slow), fast});
  std::string winner;
  race->Done([&](const std::string& value) { winner = value; });
  // Were this passed on to the settled race, it would log an error; the count of zero below shows
  // it is dropped before that.
  slow->Resolve("slow");
  EXPECT_EQ(winner, "fast");
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(PromiseTest, AllReportsFractionsAndResolvesRightAfterTheLast) {
  std::vector<Ref<Promise<>>> inputs = {Promise<>::Create(), Promise<>::Create(), Promise<>::Create()};
  std::vector<std::string> events;
  // Declared first so that the callback can read it. This works because the inputs are still
  // pending: a report during All itself would meet an empty handle.
  Ref<IPromise<>> all;
  all = Promise<>::All(inputs, [&](float fraction) {
    // The mark " late" would show a fraction reported after the whole had resolved.
    events.push_back(std::to_string(fraction) + (all->CurrentState() == PromiseState::Resolved ? " late" : ""));
  });
  all->Done([&] { events.push_back("resolved"); });
  for (auto& input : inputs) input->Resolve();
  EXPECT_EQ(events, (std::vector<std::string>{std::to_string(1.0f / 3.0f), std::to_string(2.0f / 3.0f),
                                              std::to_string(1.0f), "resolved"}));
}

TEST_F(PromiseTest, AllRejectsWithTheFirstErrorAndStillCountsLaterResolutions) {
  auto a = Promise<bool>::Create();
  auto b = Promise<bool>::Create();
  auto c = Promise<bool>::Create();
  std::vector<float> fractions;
  auto all =
      Promise<>::All(std::vector<Ref<IPromise<bool>>>{a, b, c}, [&](float fraction) { fractions.push_back(fraction); });
  const Error error = MakeError("second failed");
  Error seen;
  all->Catch([&](const Error& e) { seen = e; });
  a->Resolve(true);
  b->Reject(error);
  c->Resolve(true);
  EXPECT_EQ(seen, error);
  // The first input gives 1/3, the rejected one gives nothing, and the last gives 2/3 although the
  // result is already rejected.
  EXPECT_EQ(fractions, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f}));
  EXPECT_EQ(all->CurrentState(), PromiseState::Rejected);
}

TEST_F(PromiseTest, AllOfNothingIsResolvedWithoutProgress) {
  bool progressed = false;
  auto all = Promise<>::All(std::vector<Ref<IPromise<>>>{}, [&](float) { progressed = true; });
  EXPECT_EQ(all->CurrentState(), PromiseState::Resolved);
  EXPECT_FALSE(progressed);
}

TEST_F(PromiseTest, CombinatorsRefuseAnEmptyHandle) {
  // The empty handle is refused at the call, not when the other input settles.
  EXPECT_THROW(Promise<>::All({Promise<>::Create(), nullptr}), std::invalid_argument);
  EXPECT_THROW(Promise<>::Race({nullptr}), std::invalid_argument);
}

TEST_F(PromiseTest, InitFillsThePoolWithTheFirstEightIds) {
  Promise<>::Init();
  // A second Init adds nothing, so the count stays 8 and does not reach 16.
  Promise<>::Init();
  EXPECT_EQ(Promise<>::PooledCount(), 8u);
  std::vector<std::int32_t> ids;
  // Holds the handles, since a dropped promise would go back on top and be handed out again.
  std::vector<Ref<Promise<>>> held;
  for (int i = 0; i < 8; ++i) {
    held.push_back(Promise<>::Create());
    ids.push_back(held.back()->Id());
  }
  // Last in, first out: the pool hands them back from the top.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  // The pool is empty by now, so a ninth promise is made with the next id.
  EXPECT_EQ(Promise<>::Create()->Id(), 8);
}

// Ids are counted per value type, and no other test here uses double.
TEST_F(PromiseTest, FirstPromiseEverMadeHasIdZero) { EXPECT_EQ(Promise<double>::Create()->Id(), 0); }

TEST_F(PromiseTest, ReusedPromiseIsFreshWithANewId) {
  auto promise = Promise<int>::Create();
  const std::int32_t firstId = promise->Id();
  // A plain pointer does not keep the promise out of the pool; it serves for comparing addresses.
  IBasePromise* address = promise.Get();
  int calls = 0;
  promise->Done([&](int) { ++calls; });
  promise->ReportProgress(0.5f);
  promise->Resolve(42);
  promise.Reset();
  EXPECT_EQ(Promise<int>::PooledCount(), 1u);

  auto again = Promise<int>::Create();
  ASSERT_EQ(again.Get(), address);
  EXPECT_NE(again->Id(), firstId);
  EXPECT_EQ(again->CurrentState(), PromiseState::Pending);
  float progress = -1.0f;
  again->Progress([&](float p) { progress = p; });
  again->ReportProgress(0.0f);
  EXPECT_EQ(progress, 0.0f);
  int result = -1;
  again->Always([&](int value) { result = value; });
  again->Reject(MakeError("x"));
  // The default of int, not the 42 left by the last owner.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls, 1);
}

// A promise taken again from the pool keeps nothing of its last owner: a late subscriber to the new owner's
// resolved promise reads its own progress (none reported: 0), not the fraction the last owner reached.
template <class P, class... Value>
void ExpectReusedPromiseStartsWithoutProgress(Value... value) {
  auto first = P::Create();
  IBasePromise* address = first.Get();
  first->ReportProgress(0.75f);
  // The pack is empty for Promise<> and holds one value for Promise<int>, so one call fits both.
  first->Resolve(value...);
  first.Reset();

  auto again = P::Create();
  ASSERT_EQ(again.Get(), address) << "the pool hands back the promise just returned";
  again->Resolve(value...);
  std::vector<float> seen;
  again->Progress([&](float p) { seen.push_back(p); });
  EXPECT_EQ(seen, std::vector<float>{0.0f});
}

TEST_F(PromiseTest, ReusedPromiseOfEitherKindStartsWithoutTheLastOwnersProgress) {
  ExpectReusedPromiseStartsWithoutProgress<Promise<>>();
  ExpectReusedPromiseStartsWithoutProgress<Promise<int>>(7);
}

TEST_F(PromiseTest, SettledPromiseLetsGoOfWhatItsCallbacksCaptured) {
  auto watched = std::make_shared<int>(1);
  auto promise = Promise<>::Create();
  promise->Done([watched] {});
  promise->Catch([watched](const Error&) {});
  // A callback that holds its own promise would keep it alive for ever if the lists outlived the settlement.
  promise->Done([self = promise] {});
  promise->Resolve();
  // Both captures are gone, that of Catch too, though its callback never ran.
  EXPECT_EQ(watched.use_count(), 1);
  // Counted after the settlement, which dropped the handle the callback held, so Reset below lets
  // go of the last one.
  const std::size_t pooled = Promise<>::PooledCount();
  promise.Reset();
  EXPECT_EQ(Promise<>::PooledCount(), pooled + 1);
}

TEST_F(PromiseTest, WaitForMainThreadSettlesAtOnceOnTheMainThread) {
  auto promise = Promise<int>::Create();
  // The second argument asks for the main thread. This is that thread and the dispatcher has
  // processed before, so nothing is queued.
  promise->Resolve(4, true);
  EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, WaitForMainThreadBeforeTheFirstProcessingIsQueuedEvenOnTheMainThread) {
  // Back to a dispatcher that has not processed yet: until its first round, settlements asked for
  // on the main thread are queued.
  Dispatcher::ResetForTests();
  Dispatcher::Initialize();
  auto promise = Promise<int>::Create();
  promise->Resolve(4, true);
  auto plain = Promise<>::Create();
  plain->Reject(MakeError("later"), true);
  EXPECT_EQ(promise->CurrentState(), PromiseState::Pending);
  EXPECT_EQ(plain->CurrentState(), PromiseState::Pending);
  Step();
  EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(plain->CurrentState(), PromiseState::Rejected);
}

TEST_F(PromiseTest, ResolveOnMainThreadWaitsForTheNextProcessing) {
  auto promise = Promise<>::Create();
  // Unlike Resolve with waiting, this queues even where it could settle at once.
  promise->ResolveOnMainThread();
  EXPECT_EQ(promise->CurrentState(), PromiseState::Pending);
  Step();
  EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
}

TEST_F(PromiseTest, CallbackThatDropsTheLastHandleOfItsPromiseFinishesTheWalk) {
  std::vector<std::string> order;
  auto watched = std::make_shared<int>(1);
  Ref<Promise<int>> promise = Promise<int>::Create();
  promise->Done([&](int) {
    order.push_back("drops");
    promise.Reset();
  });
  promise->Done([&order, watched](int value) { order.push_back("after " + std::to_string(value)); });
  const std::size_t pooled = Promise<int>::PooledCount();
  // The first callback empties the handle, so the call goes through a plain pointer. The promise
  // must keep itself alive until the walk ends, or the second callback and the value 3 would be
  // lost.
  Promise<int>* raw = promise.Get();
  raw->Resolve(3);
  EXPECT_EQ(order, (std::vector<std::string>{"drops", "after 3"}));
  EXPECT_EQ(watched.use_count(), 1);
  EXPECT_EQ(Promise<int>::PooledCount(), pooled + 1) << "the promise went back to its pool after the walk";
}

TEST_F(PromiseTest, ProgressCallbackThatSettlesItsPromiseEndsTheReport) {
  auto watched = std::make_shared<int>(1);
  auto promise = Promise<>::Create();
  std::vector<std::string> order;
  // Settling from inside must not destroy the running callback, which still uses its captures
  // after Resolve returns.
  promise->Progress([&, watched](float) {
    order.push_back("settles");
    promise->Resolve();
    order.push_back("still running");
  });
  promise->Progress([&](float) { order.push_back("never"); });
  promise->Done([&] { order.push_back("done"); });
  promise->ReportProgress(0.5f);
  // Settlement runs the Done list at once, nested in the report; the second Progress callback is
  // then skipped.
  EXPECT_EQ(order, (std::vector<std::string>{"settles", "done", "still running"}));
  EXPECT_EQ(watched.use_count(), 1) << "the progress list is emptied once the report ends";
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(PromiseTest, ThrowingErrorHandlerOfThenLeavesTheNextPromisePending) {
  auto source = Promise<int>::Create();
  bool laterCatch = false;
  auto next = source->Then({}, [](const Error&) { throw std::runtime_error("onError failed"); });
  source->Catch([&](const Error&) { laterCatch = true; });
  // The exception leaves through Reject before the next promise is settled and before the later
  // Catch is reached.
  EXPECT_THROW(source->Reject(MakeError("no")), std::runtime_error);
  EXPECT_EQ(next->CurrentState(), PromiseState::Pending);
  EXPECT_FALSE(laterCatch);
}

TEST_F(PromiseTest, AlwaysKeepsItsPlaceInBothListsAndRunsOnce) {
  // An Always callback must stand in the lists for both outcomes, at the place where it was
  // subscribed, so each outcome is tried.
  for (const bool resolve : {true, false}) {
    std::vector<std::string> order;
    auto watched = std::make_shared<int>(1);
    auto promise = Promise<int>::Create();
    promise->Done([&](int) { order.push_back("done"); });
    promise->Catch([&](const Error&) { order.push_back("catch"); });
    promise->Always([&order, watched](int value) { order.push_back("always " + std::to_string(value)); });
    promise->Done([&](int) { order.push_back("done2"); });
    promise->Catch([&](const Error&) { order.push_back("catch2"); });
    if (resolve)
      promise->Resolve(4);
    else
      promise->Reject(MakeError("no"));
    const std::vector<std::string> expected = resolve ? std::vector<std::string>{"done", "always 4", "done2"}
                                                      : std::vector<std::string>{"catch", "always 0", "catch2"};
    EXPECT_EQ(order, expected) << (resolve ? "resolved" : "rejected");
    // Whichever list ran, the other has let go of the callback as well.
    EXPECT_EQ(watched.use_count(), 1);
  }
}
