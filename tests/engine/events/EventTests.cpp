/*
 * Checks how an Event keeps its handlers: by token, by owner key or by a scoped object that ends
 * its own subscription. Handlers append labels to a captured Calls list, or bump a counter in the
 * scoped test, so comparing the log after Raise shows order and omissions together. The harder
 * cases change the event from inside a running handler by adding, removing, clearing, throwing or
 * destroying it. Tokens that handlers use are declared before the lambdas that capture them by
 * reference and are assigned once Subscribe returns, so they hold their real value by the time
 * Raise runs.
 */
#include "engine/events/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {
using Calls = std::vector<std::string>;

TEST(EventTests, RaiseCallsHandlersInOrderWithArguments) {
  Event<int, const std::string&> changed;
  Calls calls;
  changed.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  const EventToken b = changed.Subscribe([&](int n, const std::string&) { calls.push_back("b" + std::to_string(n)); });
  EXPECT_EQ(changed.HandlerCount(), 2u);

  changed.Raise(1, "x");
  EXPECT_TRUE(changed.Unsubscribe(b));
  // A token works once: the handler is already gone, so the second removal reports false.
  EXPECT_FALSE(changed.Unsubscribe(b));
  changed.Raise(2, "y");

  EXPECT_EQ(calls, (Calls{"a1x", "b1", "a2y"}));
  EXPECT_EQ(changed.HandlerCount(), 1u);
  // An empty handler gives back a token that tests false.
  EXPECT_FALSE(changed.Subscribe(Event<int, const std::string&>::Handler{}));
}

TEST(EventTests, RaiseWalksTheListAsItStoodWhenItBegan) {
  Event<> raised;
  Calls calls;
  EventToken later;
  EventToken self;
  bool addedOnce = false;
  raised.Subscribe([&] {
    calls.push_back("first");
    // Without this flag the second Raise would subscribe another "added" handler and the final
    // count would be 3.
    if (!addedOnce) {
      addedOnce = true;
      raised.Subscribe([&] { calls.push_back("added"); });
    }
    // On the second Raise this token is already spent, and the repeated removal has no effect.
    raised.Unsubscribe(later);
  });
  self = raised.Subscribe([&] {
    calls.push_back("self");
    raised.Unsubscribe(self);
  });
  later = raised.Subscribe([&] { calls.push_back("later"); });

  raised.Raise();
  // "added" joined after the raise began, so it waits for the next one; "later" was removed before
  // its turn, so it is skipped at once.
  EXPECT_EQ(calls, (Calls{"first", "self"}));
  calls.clear();
  raised.Raise();
  EXPECT_EQ(calls, (Calls{"first", "added"}));
  EXPECT_EQ(raised.HandlerCount(), 2u);
}

TEST(EventTests, RemovalInsideANestedRaiseHoldsForTheOuterRaise) {
  Event<int> raised;
  Calls calls;
  EventToken last;
  raised.Subscribe([&](int depth) {
    calls.push_back("outer" + std::to_string(depth));
    // Only depth 0 raises again, which ends the recursion after one nested level.
    if (depth == 0) raised.Raise(1);
  });
  raised.Subscribe([&](int depth) {
    calls.push_back("remover" + std::to_string(depth));
    raised.Unsubscribe(last);
  });
  last = raised.Subscribe([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

  raised.Raise(0);
  // outer0 raises depth 1 before remover0 has run. In there, remover1 removes `last`, so neither
  // the nested raise nor the resumed outer one reaches it.
  EXPECT_EQ(calls, (Calls{"outer0", "outer1", "remover1", "remover0"}));
}

TEST(EventTests, KeyedUnsubscribeRemovesTheLatestSubscriptionOfThatKey) {
  Event<> raised;
  Calls calls;
  int owner = 0;
  int other = 0;
  raised.Subscribe(&owner, [&] { calls.push_back("owner-1"); });
  raised.Subscribe(&other, [&] { calls.push_back("other"); });
  raised.Subscribe(&owner, [&] { calls.push_back("owner-2"); });

  raised.Raise();
  EXPECT_EQ(calls, (Calls{"owner-1", "other", "owner-2"}));

  calls.clear();
  // The key is the owner's address. Two subscriptions share it, and one call removes only the
  // newer, "owner-2".
  EXPECT_TRUE(raised.Unsubscribe(&owner));
  raised.Raise();
  EXPECT_EQ(calls, (Calls{"owner-1", "other"}));

  EXPECT_TRUE(raised.Unsubscribe(&owner));
  EXPECT_FALSE(raised.Unsubscribe(&owner));
  EXPECT_EQ(raised.HandlerCount(), 1u);
}

TEST(EventTests, ScopedSubscriptionEndsWithItsScopeAndSurvivesClearAndDestruction) {
  auto raised = std::make_unique<Event<>>();
  int calls = 0;
  {
    ScopedSubscription scoped = raised->SubscribeScoped([&] { ++calls; });
    ScopedSubscription moved = std::move(scoped);
    // Moving hands over the subscription, so the source tests false and only `moved` ends it at
    // the closing brace.
    EXPECT_FALSE(scoped);
    raised->Raise();
  }
  raised->Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(raised->HandlerCount(), 0u);

  ScopedSubscription afterClear = raised->SubscribeScoped([&] { ++calls; });
  const EventToken kept = raised->Subscribe([&] { calls += 10; });
  raised->Clear();
  // Clear has already dropped this handler, so Reset has nothing left to remove and must cope with
  // that.
  afterClear.Reset();
  raised->Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(raised->Unsubscribe(kept));

  ScopedSubscription outlivesEvent = raised->SubscribeScoped([&] { ++calls; });
  raised.reset();
  // The event is destroyed first here, so Reset must not reach into it.
  outlivesEvent.Reset();
  EXPECT_FALSE(outlivesEvent);
}

TEST(EventTests, HandlerExceptionReachesTheRaiserAndLeavesTheEventUsable) {
  Event<> raised;
  Calls calls;
  EventToken thrower;
  raised.Subscribe([&] { calls.push_back("before"); });
  thrower = raised.Subscribe([&] {
    // Removing itself before throwing lets the second Raise get past this slot to "after".
    raised.Unsubscribe(thrower);
    throw std::runtime_error("handler failed");
  });
  raised.Subscribe([&] { calls.push_back("after"); });

  EXPECT_THROW(raised.Raise(), std::runtime_error);
  EXPECT_EQ(calls, (Calls{"before"}));

  calls.clear();
  raised.Raise();
  EXPECT_EQ(calls, (Calls{"before", "after"}));
  EXPECT_EQ(raised.HandlerCount(), 2u);
}

TEST(EventTests, ClearOrDestructionDuringARaiseStopsTheRemainingHandlers) {
  Event<> cleared;
  Calls calls;
  cleared.Subscribe([&] {
    calls.push_back("clearing");
    cleared.Clear();
  });
  cleared.Subscribe([&] { calls.push_back("skipped"); });
  cleared.Raise();
  EXPECT_EQ(calls, (Calls{"clearing"}));
  EXPECT_EQ(cleared.HandlerCount(), 0u);

  auto owned = std::make_unique<Event<>>();
  owned->Subscribe([&] {
    calls.push_back("destroying");
    // The event dies while its own Raise is still on the stack, so that Raise has to finish
    // without using the event's members again.
    owned.reset();
  });
  owned->Subscribe([&] { calls.push_back("never"); });
  Event<>* raw = owned.get();
  raw->Raise();
  EXPECT_EQ(calls, (Calls{"clearing", "destroying"}));
}
}  // namespace
}  // namespace engine
