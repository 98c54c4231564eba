#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RacerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/pieces/Trampoline.h"
#include "race/tools/CollisionCheck.h"
#include "race/tools/PhysicsSimulation.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// The jump-path simulator's flights against the flights a racer makes in a race, on the flat start of the test
/// level, with the shipped racer and test racer templates (both: jump power 15, air-jump factor 0.8, gravity 40, run
/// speed 8).
class FlightComparisonTest : public RacerFixture {
 protected:
  struct Launch {
    const char* name;
    /// Runs the simulator's flight and returns the part to compare, from the launch point on.
    std::function<std::vector<Vector3>(PhysicsSimulation&)> simulate;
    /// The state the racer is launched in, its upward launch speed, and the launch itself.
    PlayerState state;
    float launchSpeed;
    std::function<void(Controller&)> launch;
    /// Largest gap allowed between the two flights, in metres, and between their landings, in steps.
    float tolerance = 1e-3f;
    float landingSteps = 2.0f;
    /// A wall this far ahead of the launch point (none at 0).
    float wallAhead = 0.0f;
  };

  /// The simulator with its test racer standing at `start`; the test racer leaves the world after the run.
  std::vector<Vector3> Simulated(const Launch& row, const Vector3& start) {
    engine::GameObject* testRacer = Spawn("Racers/TestRacer");
    testRacer->GetTransform()->SetPosition(start);
    auto* simulator = engine::GameObject::Create("Simulator")->AddComponent<PhysicsSimulation>();
    simulator->testPlayer = testRacer->GetComponent<CollisionCheck>();
    engine::Physics::SyncTransforms();
    std::vector<Vector3> path = row.simulate(*simulator);
    engine::Object::Destroy(testRacer);
    engine::Object::Destroy(simulator->GetGameObject());
    Step();
    return path;
  }

  /// The racer placed at `start` running right in `state`, launched, and followed one fixed step at a time until it
  /// lands: its displacement from `start` after each step.
  std::vector<Vector3> Real(Controller* racer, const Launch& row, const Vector3& start) {
    racer->MoveTo(start);
    racer->moveDirection = Vector3::right;
    racer->playerState = row.state;
    racer->doubleJumped = false;
    racer->GetRigidbody()->SetVelocity(Vector3::right * racer->moveSpeed);
    engine::Physics::SyncTransforms();
    row.launch(*racer);
    std::vector<Vector3> moved;
    for (int step = 0; step < 300; ++step) {
      StepFixed(1);
      moved.push_back(racer->GetTransform()->Position() - start);
      if (step > 5 && racer->GetState() == PlayerState::OnGround) break;
    }
    return moved;
  }
};

TEST_F(FlightComparisonTest, EachLaunchFliesInARaceAsTheSimulatorDrawsIt) {
  auto* pad = engine::GameObject::Create("Pad")->AddComponent<Trampoline>();
  pad->jumpPower = 20;
  pad->jumpDirection = Vector3(0.4f, 1.0f, 0.0f);
  pad->disabledXVelocity = false;
  const Vector3 padTop(0.0f, 0.0f, 0.0f);
  // The air jump starts where the simulator puts it: 30 % along its ground jump.
  Vector3 airJumpPoint;

  const Launch launches[] = {
      {"ground jump",
       [](PhysicsSimulation& simulator) {
         simulator.JumpSimulation();
         return simulator.movePoints;
       },
       PlayerState::OnGround, 15.0f, [](Controller& racer) { racer.Jump(); }},
      {"air jump",
       [&](PhysicsSimulation& simulator) {
         simulator.JumpSimulation();
         simulator.doubleJumpRange = 0.3f;
         airJumpPoint = simulator.GetDoubleJumpPosition();
         simulator.DoubleJump();
         const auto& path = simulator.movePoints;
         // The run from the air-jump point is appended to the ground jump's path up to that point.
         const auto from = std::find(path.rbegin(), path.rend(), airJumpPoint);
         return std::vector<Vector3>(from == path.rend() ? path.begin() : std::prev(from.base()), path.end());
       },
       PlayerState::OnAir, 15.0f * 0.8f, [](Controller& racer) { racer.Jump(); }},
      {"launch pad", [&](PhysicsSimulation& simulator) { return simulator.TrampolineSimulation(padTop, *pad); },
       PlayerState::OnAir, 20.0f, [&](Controller& racer) { racer.TrampolineJump(pad->GetJumpDirection()); }},
      // A race probes once a frame, the simulator once a step, so the climb and the slide down the wall (whose pull
      // grows with its time) start up to a frame apart; a pull that did not grow would land 9 steps early, 1.7 m off.
      {"ground jump onto a wall, sliding down it",
       [](PhysicsSimulation& simulator) {
         simulator.JumpAndClimbSimulation();
         return simulator.movePoints;
       },
       PlayerState::OnGround, 15.0f, [](Controller& racer) { racer.Jump(); }, 0.35f, 3.0f, 2.0f},
  };

  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 1, 0));
  StepFixed(10);
  for (const Launch& row : launches) {
    SCOPED_TRACE(row.name);
    const float halfHeight = 1.0f;
    const Vector3 ground(racer->GetTransform()->Position().x, halfHeight, 0.0f);
    engine::GameObject* wall = nullptr;
    if (row.wallAhead > 0.0f) {
      wall = engine::GameObject::Create("Wall");
      wall->SetLayer(9);
      wall->GetTransform()->SetPosition({ground.x + row.wallAhead + 0.5f, 10.0f, 0.0f});
      wall->AddComponent<engine::BoxCollider>()->SetSize({1, 20, 6});
      engine::Physics::SyncTransforms();
    }
    const std::vector<Vector3> simulated = Simulated(row, ground);
    ASSERT_GT(simulated.size(), 10u);
    const std::vector<Vector3> real = Real(racer, row, simulated.front());

    // A race pulls the racer down before its first step, the simulator only after it (unless a pull is still
    // pending from its previous run): the race's flight sits lower by that one step's pull, more each step.
    const float dt = engine::Time::FixedDeltaTime();
    const float simulatorFirstPull = row.launchSpeed * dt - (simulated[1] - simulated[0]).y;
    const float lag = racer->gravity * dt * dt - simulatorFirstPull;
    // Compared while both are in the air: the landing step itself is settled by the contact.
    const size_t airborne = std::min(real.size(), simulated.size() - 1) - 2;
    float worst = 0.0f;
    for (size_t n = 0; n < airborne; ++n) {
      const Vector3 expected = simulated[n + 1] - simulated[0] - Vector3(0.0f, lag * static_cast<float>(n + 1), 0.0f);
      worst = std::max(worst, Vector3::Distance(real[n], expected));
    }
    EXPECT_LT(worst, row.tolerance) << "largest gap between the two flights, in metres";
    RecordProperty(std::string(row.name) + " gap", std::to_string(worst));
    EXPECT_NEAR(static_cast<float>(real.size()), static_cast<float>(simulated.size() - 1), row.landingSteps)
        << "both land after the same number of steps";
    if (wall) engine::Object::Destroy(wall);
    StepFixed(5);
  }
}

}  // namespace
}  // namespace race_tests
