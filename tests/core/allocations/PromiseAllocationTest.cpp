// Counts the allocations the main thread makes while it uses promises. The global operator new of this program
// counts while a test asks it to, which is why these tests run in a program of their own.
#include "core/promises/Promise.h"

#include "core/CoreFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
}  // namespace

// Not inlined: the compiler would otherwise pair the new expressions of this file with free() and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

using namespace Corvane::Core;

namespace {
class PromiseAllocationTest : public core_tests::CoreFixture {
 protected:
  /// Runs `use` a few times to warm the pools and the callback lists, then once more counting; the allocations
  /// of that last run.
  template <class Use>
  static std::size_t AllocationsOnceWarm(Use&& use) {
    for (int i = 0; i < 4; ++i) use();
    allocations = 0;
    counting = true;
    use();
    counting = false;
    return allocations;
  }
};

/// With a reference to a counter, what the largest common subscriptions of the game capture: a few handles and
/// values, 48 bytes in all. Captured from a non-const local: a const capture is copied, not moved, when the
/// callback moves, and a copy that may throw keeps the callback on the heap.
struct LargeCapture {
  Ref<Promise<>> first;
  Ref<Promise<>> second;
  std::array<std::int64_t, 3> values{};
};
static_assert(sizeof(LargeCapture) + sizeof(void*) == PromiseCallback<void()>::INLINE_SIZE);
}  // namespace

TEST_F(PromiseAllocationTest, ResolveWithALargeCaptureAllocatesNothing) {
  Promise<>::Init();
  LargeCapture capture{Promise<>::Create(), Promise<>::Create(), {1, 2, 3}};
  std::int64_t sum = 0;
  const std::size_t counted = AllocationsOnceWarm([&] {
    auto promise = Promise<std::int32_t>::Create();
    promise->Done([capture, &sum](std::int32_t value) { sum += value + capture.values[2]; });
    promise->Resolve(1);
  });
  EXPECT_EQ(counted, 0u);
  EXPECT_EQ(sum, 5 * 4);
}

TEST_F(PromiseAllocationTest, ThenChainAllocatesNothingOnEitherOutcome) {
  Promise<>::Init();
  LargeCapture capture{Promise<>::Create(), Promise<>::Create(), {1, 2, 3}};
  const Error error = MakeError("no");  // made outside the count: an exception object allocates
  for (const bool resolve : {true, false}) {
    int steps = 0;
    const std::size_t counted = AllocationsOnceWarm([&] {
      auto source = Promise<std::int32_t>::Create();
      source
          ->Then([capture, &steps](std::int32_t) { steps += static_cast<int>(capture.values[0]); },
                 [capture, &steps](const Error&) { steps += static_cast<int>(capture.values[1]); })
          ->Then([&steps] { ++steps; })
          ->Always([capture, &steps] { steps += static_cast<int>(capture.values[2]); });
      source->ReportProgress(0.5f);
      if (resolve)
        source->Resolve(7);
      else
        source->Reject(error);
    });
    EXPECT_EQ(counted, 0u) << (resolve ? "resolved" : "rejected");
    EXPECT_EQ(steps, 5 * (resolve ? 1 + 1 + 3 : 2 + 3));
  }
}
