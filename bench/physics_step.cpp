// One physics step of a race: 8 capsule racers on a 400-unit course of 300 colliders (200 solid: ground, steps,
// walls and platforms; 100 trigger volumes), each racer probing its surroundings first with 4 rays and a box sweep,
// as the racers' state probes do every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int racerLayer = 9;
constexpr float courseLength = 400.0f;
constexpr float step = 0.02f;

void Box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger) {
  GameObject* object = GameObject::Create(name);
  object->GetTransform()->SetPosition(position);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
}

/// 40 ground slabs, 60 steps and walls, 100 floating platforms and 100 trigger volumes.
void BuildCourse() {
  for (int i = 0; i < 40; ++i) Box("Ground", {5.0f + 10.0f * i, -0.5f, 0}, {10, 1, 4}, false);
  for (int i = 0; i < 60; ++i) {
    float x = 8.0f + 6.5f * i;
    Box("Step", {x, i % 3 == 0 ? 1.0f : 0.25f, 0}, {1, i % 3 == 0 ? 2.0f : 0.5f, 4}, false);
  }
  for (int i = 0; i < 100; ++i) Box("Platform", {4.0f + 4.0f * i, 4.0f + (i * 7) % 5, 0}, {2, 0.4f, 4}, false);
  for (int i = 0; i < 100; ++i) Box("Zone", {3.0f + 4.0f * i, 1.5f, 0}, {1.5f, 3, 4}, true);
}

struct Racer {
  Rigidbody* body = nullptr;
  float speed = 8.0f;
};

std::vector<Racer> SpawnRacers() {
  PhysicMaterial slippery;
  slippery.dynamicFriction = slippery.staticFriction = 0.0f;
  slippery.frictionCombine = PhysicMaterialCombine::Minimum;
  std::vector<Racer> racers;
  for (int i = 0; i < 8; ++i) {
    GameObject* object = GameObject::Create("Racer" + std::to_string(i));
    object->SetLayer(racerLayer);
    object->GetTransform()->SetPosition({1.0f + 1.5f * i, 1.05f, 0});
    auto* body = object->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetSharedMaterial(slippery);
    racers.push_back({body, 7.0f + 0.3f * i});
  }
  return racers;
}

/// The per-racer probes: ground, slide and air rays down, the stop ray ahead, and the wall sweep ahead.
int Probe(const Racer& racer) {
  const Vector3 p = racer.body->GetTransform()->Position();
  const int ground = ~Physics::IgnoreRaycastLayer & ~(1 << racerLayer);
  const float g = 0.1f + 1.0f;
  RaycastHit hit;
  int hits = 0;
  hits += Physics::Raycast(p, Vector3::down, hit, g + 0.5f, ground);
  hits += Physics::Raycast(p, Vector3::down, hit, g, ground);
  hits += Physics::Raycast(p + Vector3(0, 1, 0), Vector3::right, hit, 0.6f, ground);
  hits += Physics::Raycast(p, Vector3::down, hit, g + 5.0f, ground);
  hits += Physics::BoxCast(p, {0, 0.8f, 0}, Vector3::right, hit, Quaternion::identity, 0.6f, ground);
  return hits;
}

/// What a racer's fixed step does: its own gravity as a force, the run speed eased in, no depth velocity.
void Drive(Racer& racer) {
  Rigidbody* body = racer.body;
  if (body->GetTransform()->Position().x > courseLength - 10.0f) body->SetPosition({1, 1.05f, 0});
  body->AddForce({0, -30, 0});
  Vector3 v = body->Velocity();
  v.x += (racer.speed - v.x) * (step * 3.3f);
  body->SetVelocity({v.x, v.y, 0});
}

void BM_PhysicsStep(benchmark::State& state) {
  const bool probe = state.range(0) != 0;
  Engine engine;
  BuildCourse();
  std::vector<Racer> racers = SpawnRacers();
  Physics::IgnoreLayerCollision(racerLayer, racerLayer);
  Physics::SetAutoSimulation(false);
  for (int i = 0; i < 100; ++i) {  // settle on the ground
    for (Racer& racer : racers) Drive(racer);
    Physics::Simulate(step);
  }
  int hits = 0;
  for (auto _ : state) {
    if (probe) {
      for (const Racer& racer : racers) hits += Probe(racer);
    }
    for (Racer& racer : racers) Drive(racer);
    Physics::Simulate(step);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["probe hits per step"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->ArgName("probes")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(0)->ArgName("probes")->Unit(benchmark::kMicrosecond);

}  // namespace
