// A racer's animation update per frame: the shipped racer controller moving its state machine by one 1/60 s frame
// (Animator::Advance) and the rig posing the first character's jointed figure from the clips it plays
// (Rig::ApplyPose), as every drawn racer does each frame. Two cases: a steady run (one clip) and a cross-fade (every
// frame inside a transition, two clips sampled and blended). Per-frame microseconds are the median over repetitions:
//   <release build>/bench/bench_racer_animation --benchmark_repetitions=9 --benchmark_report_aggregates_only
// For a stable figure, the instructions of the timed loop under callgrind:
//   valgrind --tool=callgrind <release build>/bench/bench_racer_animation --benchmark_min_time=2000x
#include <benchmark/benchmark.h>

#include <memory>

#include "app/common/GameTypes.h"
#include "app/common/RacerCharacter.h"
#include "app/common/RacerFigure.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "engine/render/Material.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// One racer model with the shipped controller and the first character's figure, in an engine of its own.
class AnimatedRacer {
 public:
  AnimatedRacer() {
    leaprun_app::RegisterGameTypes(registry_);
    engine::TypeRegistry::SetCurrent(&registry_);
    engine::GameObject* model = engine::GameObject::Create("Model0");
    animator_ = model->AddComponent<engine::Animator>();
    animator_->SetController(engine::Resources::Load<engine::AnimatorController>("Animators/Racer"));
    auto characters = engine::Resources::Load<leaprun_app::RacerCharacters>("Racers/Characters/All");
    const leaprun_app::RacerCharacter& character = *characters->characters.front();
    auto parts = leaprun_app::RacerFigure::Build(
        character, *model->GetTransform(), std::make_shared<engine::Material>(), std::make_shared<engine::Material>());
    rig_ = model->AddComponent<engine::Rig>();
    rig_->SetJoints(parts.joints);
    animator_->SetTrigger("Start");
    animator_->SetBool("OnGround", true);
    animator_->Advance(kFrame);
  }
  ~AnimatedRacer() {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  engine::Animator& Animator() { return *animator_; }
  void Frame() {
    animator_->Advance(kFrame);
    rig_->ApplyPose();
  }

 private:
  engine::Engine engine_;
  engine::TypeRegistry registry_;
  engine::Animator* animator_ = nullptr;
  engine::Rig* rig_ = nullptr;
};

void BM_RacerAnimationRun(benchmark::State& state) {
  AnimatedRacer racer;
  for (int i = 0; i < 60; ++i) racer.Frame();
  for (auto _ : state) racer.Frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RacerAnimationRun)->Unit(benchmark::kMicrosecond);

// Run to air over the controller's 0.1 s: every fifth frame the racer is put back on the run and leaves the ground
// (that restart is timed with it), so every frame samples and blends two clips.
void BM_RacerAnimationCrossFade(benchmark::State& state) {
  AnimatedRacer racer;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 5 == 0) {
      racer.Animator().Play("Run", 0, 0.0f);
      racer.Animator().SetBool("OnGround", false);
      racer.Animator().Advance(kFrame);  // the transition starts
    }
    racer.Frame();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RacerAnimationCrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace
