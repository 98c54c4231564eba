// The cost of one asynchronous hand-off: a promise taken from its pool, one callback subscribed, resolved with a
// value, released back to the pool; beside the standard library's promise and future doing the same hand-off on one
// thread. Compare the items per second of the two. The last pooled rows subscribe what the game's code subscribes:
// a callback capturing 48 bytes (a few handles and values), and a chain of two `Then`s.
#include "core/promises/Promise.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <future>

using Corvane::Core::Promise;
using Corvane::Core::Ref;

namespace {
void PooledPromiseResolveWithOneCallback(benchmark::State& state) {
  std::int64_t sum = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    auto promise = Promise<std::int32_t>::Create();
    promise->Done([&sum](std::int32_t result) { sum += result; });
    promise->Resolve(++value);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PooledPromiseResolveWithOneCallback);

void ValueLessPromiseResolveWithOneCallback(benchmark::State& state) {
  std::int64_t count = 0;
  for (auto _ : state) {
    auto promise = Promise<>::Create();
    promise->Done([&count] { ++count; });
    promise->Resolve();
  }
  benchmark::DoNotOptimize(count);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ValueLessPromiseResolveWithOneCallback);

/// Two handles and three values: with a reference to the sum, a 48-byte capture, as the game's larger
/// subscriptions make.
struct LargeCapture {
  Ref<Promise<>> first;
  Ref<Promise<>> second;
  std::array<std::int64_t, 3> values{};
};
static_assert(sizeof(LargeCapture) + sizeof(std::int64_t*) == 48);

void PooledPromiseResolveWithA48ByteCapture(benchmark::State& state) {
  LargeCapture capture{Promise<>::Create(), Promise<>::Create(), {1, 2, 3}};
  std::int64_t sum = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    auto promise = Promise<std::int32_t>::Create();
    promise->Done([capture, &sum](std::int32_t result) { sum += result + capture.values[2]; });
    promise->Resolve(++value);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PooledPromiseResolveWithA48ByteCapture);

void PooledPromiseThenChain(benchmark::State& state) {
  LargeCapture capture{Promise<>::Create(), Promise<>::Create(), {1, 2, 3}};
  std::int64_t sum = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    auto promise = Promise<std::int32_t>::Create();
    promise->Then([capture, &sum](std::int32_t result) { sum += result + capture.values[0]; })
        ->Then([&sum] { ++sum; })
        ->Done([capture, &sum] { sum += capture.values[1]; });
    promise->Resolve(++value);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PooledPromiseThenChain);

void StdPromiseAndFuture(benchmark::State& state) {
  std::int64_t sum = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    std::promise<std::int32_t> promise;
    std::future<std::int32_t> future = promise.get_future();
    promise.set_value(++value);
    sum += future.get();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StdPromiseAndFuture);
}  // namespace
