// Key-value store throughput: reads and writes of single values (visible at once, unsaved), and writes made durable
// one by one with Save().
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FakePlatform.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr int keyCount = 1000;

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < keyCount; ++i) keys.push_back("StoreItemInUse_" + std::to_string(i));
  return keys;
}

/// A store in a fresh temporary folder, with every key already holding an int and a text.
struct FilledStore {
  FilledStore() : store(std::filesystem::path(platform.PersistentDataPath()) / "prefs.sqlite") {
    for (int i = 0; i < keyCount; ++i) {
      store.SetInt(keys[i], i);
      store.SetString("text_" + keys[i], "value of " + keys[i]);
    }
    store.Save();
  }
  engine::FakePlatform platform;
  std::vector<std::string> keys = Keys();
  engine::KeyValueStore store;
};

void BM_GetInt(benchmark::State& state) {
  FilledStore fixture;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.store.GetInt(fixture.keys[i], -1));
    i = (i + 1) % keyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  FilledStore fixture;
  std::vector<std::string> textKeys;
  for (const std::string& key : fixture.keys) textKeys.push_back("text_" + key);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.store.GetString(textKeys[i]));
    i = (i + 1) % keyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

void BM_SetInt(benchmark::State& state) {
  FilledStore fixture;
  int i = 0;
  for (auto _ : state) {
    fixture.store.SetInt(fixture.keys[i], i);
    i = (i + 1) % keyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  FilledStore fixture;
  int i = 0;
  for (auto _ : state) {
    fixture.store.SetString(fixture.keys[i], "a nickname of some length");
    i = (i + 1) % keyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString);

// A write followed by a durable commit, as the code that saves after every change does.
void BM_SetIntAndSave(benchmark::State& state) {
  FilledStore fixture;
  int i = 0;
  for (auto _ : state) {
    fixture.store.SetInt(fixture.keys[i], i);
    fixture.store.Save();
    i = (i + 1) % keyCount;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntAndSave);

}  // namespace
