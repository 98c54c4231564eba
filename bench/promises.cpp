// The cost of one asynchronous hand-off: a promise taken from its pool, one callback subscribed, resolved with a
// value, released back to the pool; beside the standard library's promise and future doing the same hand-off on one
// thread. Compare the items per second of the two.
#include "core/promises/Promise.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <future>

using Corvane::Core::Promise;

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
