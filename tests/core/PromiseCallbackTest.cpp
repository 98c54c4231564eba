/*
 * Checks a callback wrapper that keeps small callables inside itself and larger ones on the heap.
 * Captures that count their live copies are sent through construction, move construction and move
 * assignment, and the count must be back at zero at the end. The other tests cover empty sources,
 * the kinds of callable that convert, and calls that throw.
 */
#include "core/promises/PromiseCallback.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

using Corvane::Core::PromiseCallback;

namespace {
/// Counts the live copies of a capture and fails loudly on a second destruction of one of them.
struct Tracked {
  explicit Tracked(int* liveCount) : live(liveCount) { ++*live; }
  Tracked(const Tracked& other) : live(other.live) { ++*live; }
  // A moved-from object is still alive until its destructor runs, so a move counts up too. It must
  // be noexcept, or the wrapper would not store the target inline.
  Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() {
    EXPECT_TRUE(alive) << "a capture was destroyed twice";
    alive = false;
    --*live;
  }
  int* live;
  bool alive = true;
};

/// A callable of exactly `Size` bytes that records its calls and holds a `Tracked`.
template <std::size_t Size>
struct SizedTarget {
  // Padding is zero, so it adds nothing to the sum unless a move damages it.
  void operator()(int value) { *sum += value + static_cast<int>(padding[0]); }
  Tracked tracked;
  int* sum;
  // Size must be larger than the two members before it, or the unsigned subtraction gives zero or
  // wraps.
  std::array<unsigned char, Size - sizeof(Tracked) - sizeof(int*)> padding{};
};

constexpr std::size_t kInline = PromiseCallback<void(int)>::INLINE_SIZE;
static_assert(sizeof(SizedTarget<kInline>) == kInline);
static_assert(sizeof(SizedTarget<kInline + 8>) == kInline + 8);

template <std::size_t Size>
void ExpectStoredAndDestroyedOnce(bool expectInline) {
  int live = 0;
  int sum = 0;
  {
    PromiseCallback<void(int)> first = SizedTarget<Size>{Tracked(&live), &sum};
    EXPECT_EQ(first.IsInline(), expectInline) << Size << " bytes";
    EXPECT_EQ(live, 1);
    first(2);
    PromiseCallback<void(int)> moved = std::move(first);
    EXPECT_FALSE(first) << "a moved-from callback is empty";  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(live, 1) << "a move relocates the capture, never copies it";
    moved(3);
    // Starts with another callable, so the assignment has to replace a held target and not just
    // fill an empty one.
    PromiseCallback<void(int)> assigned = [](int) {};
    assigned = std::move(moved);
    assigned(4);
    EXPECT_EQ(live, 1);
  }
  // 2 + 3 + 4: each call went to the same target, wherever it lay by then.
  EXPECT_EQ(sum, 9);
  EXPECT_EQ(live, 0) << Size << " bytes";
}
}  // namespace

TEST(PromiseCallbackTest, CapturesAtTheInlineSizeStayInsideAndLargerOnesMoveToTheHeap) {
  ExpectStoredAndDestroyedOnce<kInline>(true);
  ExpectStoredAndDestroyedOnce<kInline + 8>(false);
  // The common captures of the code base: a few shared handles beside a value.
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  auto c = std::make_shared<int>(3);
  const PromiseCallback<void()> handles = [a, b, c] {};
  EXPECT_TRUE(handles.IsInline());
  // A capture whose move may throw cannot be relocated safely in place.
  struct ThrowingMove {
    ThrowingMove() = default;
    // Declaring a copy constructor suppresses the implicit move, so moving this type copies it and
    // may throw.
    ThrowingMove(const ThrowingMove&) noexcept(false) {}
    void operator()() const {}
  };
  const PromiseCallback<void()> throwing = ThrowingMove{};
  EXPECT_FALSE(throwing.IsInline());
}

TEST(PromiseCallbackTest, EmptySourcesGiveEmptyCallbacksAndCallingOneThrows) {
  void (*nothing)(float) = nullptr;
  // Wrapped like any other object it would look filled, so emptiness has to be taken over from the
  // source.
  const std::function<void(float)> emptyFunction;
  const PromiseCallback<void(float)> fromPointer = nothing;
  const PromiseCallback<void(float)> fromFunction = emptyFunction;
  const PromiseCallback<void(float)> fromNull = nullptr;
  const PromiseCallback<void(float)> byDefault{};
  for (const auto* callback : {&fromPointer, &fromFunction, &fromNull, &byDefault}) {
    EXPECT_FALSE(*callback);
    EXPECT_THROW((*callback)(1.0f), std::bad_function_call);
  }
}

TEST(PromiseCallbackTest, AnyCallableConvertsAndKeepsItsStateAcrossCalls) {
  int calls = 0;
  PromiseCallback<void(const std::string&)> counting = [&calls, seen = 0](const std::string&) mutable {
    calls = ++seen;
  };
  counting("a");
  counting("b");
  EXPECT_EQ(calls, 2);

  std::string joined;
  const std::function<void(const std::string&)> function = [&joined](const std::string& text) { joined += text; };
  const PromiseCallback<void(const std::string&)> fromFunction = function;
  fromFunction("x");
  EXPECT_EQ(joined, "x");
  ASSERT_TRUE(function) << "a std::function lvalue is copied, not taken";

  // A result is dropped, as std::function<void(...)> drops it.
  const PromiseCallback<void(int)> returning = [](int value) { return value * 2; };
  returning(1);

  static int pointed = 0;
  // The plus turns the lambda into a plain function pointer, which works only without captures;
  // hence the static variable.
  const PromiseCallback<void(int)> fromPointer = +[](int value) { pointed = value; };
  fromPointer(5);
  EXPECT_EQ(pointed, 5);
}

TEST(PromiseCallbackTest, ExceptionReachesTheCallerAndTheCallbackStaysUsable) {
  int calls = 0;
  const PromiseCallback<void()> failing = [&calls] {
    if (++calls == 1) throw std::runtime_error("first call fails");
  };
  EXPECT_THROW(failing(), std::runtime_error);
  EXPECT_NO_THROW(failing());
  EXPECT_EQ(calls, 2);
}
