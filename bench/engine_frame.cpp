// The cost of the engine loop itself: one frame with many active behaviours, resuming routines, and tearing an engine
// down.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"

namespace {

class Counter : public engine::Behaviour {
  ENGINE_TYPE(Counter)
  void Update() override { ++updates; }
  std::int64_t updates = 0;
};

class Waiter : public engine::Behaviour {
  ENGINE_TYPE(Waiter)
  void Start() override { StartCoroutine(Loop()); }
  engine::Routine Loop() {
    for (;;) {
      ++resumes;
      co_await engine::NextFrame{};
    }
  }
  std::int64_t resumes = 0;
};

// One frame (no fixed step falls due at 1/60 s frames most of the time) with N behaviours; items are update calls.
void BM_FrameWithActiveBehaviours(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("counter")->AddComponent<Counter>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveBehaviours)->Arg(1000);

// One frame with N routines each waiting for the next frame; items are routine resumes.
void BM_RoutineResume(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("waiter")->AddComponent<Waiter>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

}  // namespace

// Tearing an engine down with N objects, each with a child, a behaviour per object and an Update on the parent;
// only the engine's destruction is timed. Items are objects destroyed: the rate stays flat as N grows when teardown
// is linear.
void BM_EngineTeardown(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto engine = std::make_unique<engine::Engine>();
      for (int i = 0; i < count; ++i) {
        engine::GameObject* parent = engine::GameObject::Create("parent");
        parent->AddComponent<Counter>();
        engine::GameObject::Create("child", parent->GetTransform())->AddComponent<Waiter>();
      }
      engine->Step();
      state.ResumeTiming();
      engine.reset();
    }
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_EngineTeardown)->Arg(1000)->Arg(4000)->Arg(16000);
