/*
 * Runs the same random simulation in separate engines and compares text traces of it. Wanderers
 * move in FixedUpdate, write frame number and position in LateUpdate, and spawn further wanderers
 * that append to the same string. Any difference in timing, order or random draws therefore shows
 * up as a difference in the trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

/// Wanders by random steps and spawns children at random times: a run touches the clock, routines, delayed calls
/// and the random service.
class Wanderer : public engine::Behaviour {
  ENGINE_TYPE(Wanderer)

  explicit Wanderer(std::string* trace) : trace_(trace) {}

  void Start() override { StartCoroutine(Spawn()); }
  void FixedUpdate() override {
    auto* t = GetTransform();
    t->SetLocalPosition(t->LocalPosition() +
                        engine::Vector3{engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)});
  }
  void LateUpdate() override {
    const auto p = GetTransform()->Position();
    *trace_ += std::to_string(engine::Time::FrameCount()) + ":" + std::to_string(p.x) + "," + std::to_string(p.z) + ";";
  }

 private:
  engine::Routine Spawn() {
    for (int i = 0; i < 3; ++i) {
      co_await engine::WaitForSeconds{engine::Random::Range(0.05f, 0.3f)};
      // Children are wanderers too and start their own spawning routine, so the number of objects
      // drawing random values grows during the run.
      GameObject::Create("child", GetTransform())->AddComponent<Wanderer>(trace_);
    }
  }
  std::string* trace_;
};

std::string RecordRun(std::uint64_t seed) {
  // Declared before the engine so that it outlives the behaviours that hold a pointer to it.
  std::string trace;
  engine::Engine::Settings settings;
  settings.randomSeed = seed;
  engine::Engine engine(settings);
  GameObject::Create("root")->AddComponent<Wanderer>(&trace);
  engine.RunFrames(120);
  return trace;
}

TEST(DeterminismTest, TwoHeadlessRunsWithOneSeedAreIdentical) {
  const std::string first = RecordRun(42);
  EXPECT_EQ(first, RecordRun(42));
  // Guards against a trace that ignores the seed, which would pass the equality check above.
  EXPECT_NE(first, RecordRun(43));
}

}  // namespace
