// The display form of big numbers: a value shown again (one cache lookup) and ever new values (formatting).
#include "core/numbers/BigNumber.h"
#include "core/numbers/BigNumberExtentions.h"

#include <benchmark/benchmark.h>

#include <vector>

using Corvane::Core::BigInteger;
using Corvane::Core::BigNumberExtentions;

namespace {
void ToPrettyStringSameValue(benchmark::State& state) {
  const BigInteger value("123456789012345");
  for (auto _ : state) benchmark::DoNotOptimize(BigNumberExtentions::ToPrettyString(value));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ToPrettyStringSameValue);

// More distinct values than a display cache holds, so every call formats.
void ToPrettyStringNewValues(benchmark::State& state) {
  std::vector<BigInteger> values;
  BigInteger value("98765432109876");
  for (int i = 0; i < 10000; ++i) values.push_back(value + i * 7919);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BigNumberExtentions::ToPrettyString(values[next]));
    next = next + 1 == values.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ToPrettyStringNewValues);

void BigNumberToString(benchmark::State& state) {
  const Corvane::Core::BigNumber number("4200000");
  for (auto _ : state) benchmark::DoNotOptimize(number.ToString());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BigNumberToString);
}  // namespace
