// One launch-path run of the jump-path simulator: the test racer launched from the test level's trampoline (20 up,
// 8 along the track) and stepped by hand to its landing, about 52 fixed steps with a probe after each.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/common/GameTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "race/pieces/Trampoline.h"
#include "race/tools/CollisionCheck.h"
#include "race/tools/JumpPathBaker.h"
#include "race/tools/PhysicsSimulation.h"

namespace {

void BM_TrampolinePathRun(benchmark::State& state) {
  engine::TypeRegistry registry;
  leaprun_app::RegisterGameTypes(registry);
  engine::TypeRegistry::SetCurrent(&registry);
  {
    engine::Engine engine(engine::Engine::Settings{});
    engine::GameObject* level =
        engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Levels/Test/JumpPathLevel"));
    engine::GameObject* racer =
        engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Racers/TestRacer"));
    auto* simulator = engine::GameObject::Create("Simulator")->AddComponent<PhysicsSimulation>();
    simulator->testPlayer = racer->GetComponent<CollisionCheck>();
    engine::Physics::SyncTransforms();
    Trampoline* pad = level->GetComponentsInChildren<Trampoline>().front();
    const engine::Vector3 start = JumpPathBaker::TrampolineStarts(*pad->GetGameObject()).front();
    size_t points = 0;
    for (auto _ : state) {
      points = simulator->TrampolineSimulation(start, *pad).size();
      simulator->ResetPlayer();
      benchmark::DoNotOptimize(points);
    }
    state.counters["steps"] = static_cast<double>(points);
  }
  engine::Resources::ResetForTests();
  engine::TypeRegistry::SetCurrent(nullptr);
}
BENCHMARK(BM_TrampolinePathRun)->Unit(benchmark::kMicrosecond);

}  // namespace
