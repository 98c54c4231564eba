// The cost of the engine loop itself: one frame with many active behaviours, and resuming routines.
#include <benchmark/benchmark.h>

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
