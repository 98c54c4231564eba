/*
 * Pins how a value holder notifies its subscribers. SetValue stores the value, then calls the
 * value handlers in order of subscription, then the delta handlers with the old and new values,
 * all before it returns. Each of the two lists is walked as it stood when its own raise began,
 * which decides what happens when handlers subscribe, unsubscribe or set again from inside a call.
 * The last test adds and removes handlers from several threads.
 */
#include "core/events/StatefulEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::Core;

TEST(StatefulEventTest, EverySetNotifiesValueThenDeltaEvenWhenUnchanged) {
  StatefulEvent<int> balance(3);
  std::vector<std::string> heard;
  // Subscribed first yet heard last: the kind of event decides the order, not the time of
  // subscription.
  balance.OnValueChangedDelta().Subscribe(
      [&](int old, int now) { heard.push_back("delta " + std::to_string(old) + "->" + std::to_string(now)); });
  balance.OnValueChanged().Subscribe([&](int now) { heard.push_back("value " + std::to_string(now)); });
  balance.OnValueChanged().Subscribe([&](int now) { heard.push_back("value2 " + std::to_string(now)); });

  balance.SetValue(3);
  // Silent, but it still becomes the old value of the next set, so the delta reads 5->7 and not
  // 3->7.
  balance.SetValueWithoutNotify(5);
  balance.SetValue(7);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"value 3", "value2 3", "delta 3->3", "value 7", "value2 7", "delta 5->7"}));
  EXPECT_EQ(balance.Value(), 7);
}

TEST(StatefulEventTest, ConstructionNotifiesNobodyAndItsValueIsTheFirstOld) {
  StatefulEvent<std::int64_t> time(100);
  std::vector<std::int64_t> olds;
  time.OnValueChangedDelta().Subscribe([&](std::int64_t old, std::int64_t) { olds.push_back(old); });
  EXPECT_TRUE(olds.empty());
  time.SetValue(200);
  EXPECT_EQ(olds, (std::vector<std::int64_t>{100}));
}

TEST(StatefulEventTest, RaiseWalksTheListAsItStoodWhenItBegan) {
  StatefulEvent<bool> connected;
  std::vector<std::string> heard;
  int selfRemoving = 0;
  // A key is just an address that identifies the subscriber; the handler uses it to remove itself
  // while it is being called.
  const void* key = &selfRemoving;
  connected.OnValueChanged().Subscribe(key, [&](bool) {
    ++selfRemoving;
    connected.OnValueChanged().Unsubscribe(key);
  });
  connected.OnValueChanged().Subscribe([&](bool) {
    heard.push_back("second");
    // Added during the first raise: the value raise in progress misses it, the delta raise that follows
    // already sees it.
    connected.OnValueChanged().Subscribe([&](bool) { heard.push_back("late value"); });
    connected.OnValueChangedDelta().Subscribe([&](bool, bool) { heard.push_back("late delta"); });
  });
  connected.SetValue(true);
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "late delta"}));

  heard.clear();
  connected.SetValue(false);
  EXPECT_EQ(selfRemoving, 1) << "a self-removed handler is gone for the next notification";
  ASSERT_FALSE(heard.empty());
  // Only the front is compared because the handlers added in the first round now speak too: this
  // round hears "second", "late value" and then "late delta" twice, as "second" has subscribed
  // another pair.
  EXPECT_EQ(heard.front(), "second");
}

TEST(StatefulEventTest, RemovedDuringANotificationIsStillCalledByIt) {
  StatefulEvent<int> value;
  int laterCalls = 0;
  // Declared before the handler that captures it by reference and filled in afterwards; by the
  // time of the first raise it holds the token.
  engine::EventToken later;
  value.OnValueChanged().Subscribe([&](int) { value.OnValueChanged().Unsubscribe(later); });
  later = value.OnValueChanged().Subscribe([&](int) { ++laterCalls; });
  value.SetValue(1);
  value.SetValue(2);
  // The first set removes the handler but still calls it from the list already being walked; the
  // second set no longer finds it.
  EXPECT_EQ(laterCalls, 1);
}

TEST(StatefulEventTest, SameHandlerTwiceRunsTwiceAndUnsubscribingByKeyTakesTheLatest) {
  StatefulEvent<int> tab;
  std::vector<std::string> heard;
  int owner = 0;
  tab.OnValueChanged().Subscribe(&owner, [&](int) { heard.push_back("first"); });
  tab.OnValueChanged().Subscribe(&owner, [&](int) { heard.push_back("second"); });
  tab.SetValue(1);
  EXPECT_TRUE(tab.OnValueChanged().Unsubscribe(&owner));
  tab.SetValue(2);
  EXPECT_TRUE(tab.OnValueChanged().Unsubscribe(&owner));
  EXPECT_FALSE(tab.OnValueChanged().Unsubscribe(&owner)) << "nothing left under the key";
  tab.SetValue(3);
  // The first set hears both, the second hears "first" since the later subscription went first,
  // and the third hears nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(StatefulEventTest, ThrowingHandlerStopsTheNotificationWithTheValueStored) {
  StatefulEvent<int> value(1);
  bool laterValue = false;
  bool delta = false;
  value.OnValueChanged().Subscribe([](int) { throw std::runtime_error("view failed"); });
  value.OnValueChanged().Subscribe([&](int) { laterValue = true; });
  value.OnValueChangedDelta().Subscribe([&](int, int) { delta = true; });
  // The exception leaves through SetValue and is not caught on the way. The remaining value
  // handlers and the whole delta raise are skipped, and the stored value is not rolled back.
  EXPECT_THROW(value.SetValue(2), std::runtime_error);
  EXPECT_EQ(value.Value(), 2);
  EXPECT_FALSE(laterValue);
  EXPECT_FALSE(delta);
}

TEST(StatefulEventTest, HandlerThatSetsAgainDoesNotChangeWhatLaterHandlersHear) {
  StatefulEvent<int> value;
  std::vector<int> heard;
  value.OnValueChanged().Subscribe([&](int now) {
    // The condition ends the recursion: the nested raise passes 2 and sets nothing.
    if (now == 1) value.SetValue(2);
  });
  value.OnValueChanged().Subscribe([&](int now) { heard.push_back(now); });
  value.SetValue(1);
  // The nested set runs to its end before the outer raise goes on, so the second handler hears 2
  // and then 1, although the stored value is 2 by then.
  EXPECT_EQ(heard, (std::vector<int>{2, 1}));
}

TEST(StatefulEventTest, ScopedSubscriptionEndsWithItsOwner) {
  StatefulEvent<int> value;
  int calls = 0;
  {
    // The returned object has to be kept in a variable: its destructor unsubscribes at the end of
    // the block, before the second set.
    auto subscription = value.OnValueChanged().SubscribeScoped([&](int) { ++calls; });
    value.SetValue(1);
  }
  value.SetValue(2);
  EXPECT_EQ(calls, 1);
}

TEST(StatefulEventTest, EqualityHashAndText) {
  StatefulEvent<int> four(4);
  StatefulEvent<int> alsoFour(4);
  StatefulEvent<std::int64_t> longFour(4);
  EXPECT_TRUE(four.Equals(alsoFour));
  EXPECT_TRUE(four == alsoFour);
  EXPECT_FALSE(four.Equals(longFour)) << "another value type is never equal";

  // The hash is a fixed number plus the value, in 32-bit arithmetic, with true counting as 1. For
  // the smallest int, -1937169414 - 2147483648 = -4084653062, and adding 2^32 gives 210314234.
  EXPECT_EQ(StatefulEvent<int>(0).GetHashCode(), -1937169414);
  EXPECT_EQ(StatefulEvent<int>(1).GetHashCode(), -1937169413);
  EXPECT_EQ(StatefulEvent<bool>(true).GetHashCode(), -1937169413);
  EXPECT_EQ(StatefulEvent<int>(-2147483647 - 1).GetHashCode(), 210314234) << "wraps at 32 bits";

  EXPECT_EQ(StatefulEvent<bool>(true).ToString(), "True");
  EXPECT_EQ(StatefulEvent<bool>(false).ToString(), "False");
  EXPECT_EQ(StatefulEvent<std::int64_t>(-12).ToString(), "-12");
  // A null pointer as the value gives empty text.
  EXPECT_EQ(StatefulEvent<std::shared_ptr<std::string>>().ToString(), "");
}

TEST(StatefulEventTest, SubscriptionsFromManyThreadsAreNeverLost) {
  StatefulEvent<int> value;
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::vector<engine::EventToken> tokens;
      for (int i = 0; i < kEach; ++i) tokens.push_back(value.OnValueChanged().Subscribe([&](int) { ++calls; }));
      // Half of them go again, from the same threads, racing the other threads' additions.
      for (int i = 0; i < kEach / 2; ++i) value.OnValueChanged().Unsubscribe(tokens[i]);
    });
  }
  // Joined before counting, so no change is still under way: 8 * 200 = 1600 handlers were added
  // and 800 removed, which leaves 800 to be called once each.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(value.OnValueChanged().HandlerCount(), static_cast<std::size_t>(kThreads * kEach / 2));
  value.SetValue(1);
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}
