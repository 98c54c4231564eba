#include "PhysicsFixture.h"

#include <cstring>

namespace physics_tests {
namespace {

class DeterminismTest : public PhysicsFixture {
 protected:
  /// Racers pushed at different speeds over a floor with walls, steps and triggers, bumping into each other. With
  /// `zoneLogs`, every trigger zone logs its messages into it.
  std::vector<Vector3> RunRace(std::vector<ContactLog*>* zoneLogs = nullptr) {
    StaticBox("Floor", {0, -0.5f, 0}, {200, 1, 10});
    for (int i = 0; i < 12; ++i) {
      float x = 6.0f + 7.0f * static_cast<float>(i);
      StaticBox("Step" + std::to_string(i), {x, 0.25f * static_cast<float>(i % 3), 0}, {1, 1.5f, 10});
      GameObject* zone = StaticBox("Zone" + std::to_string(i), {x + 3.0f, 1, 0}, {1, 3, 10}, true);
      if (zoneLogs) zoneLogs->push_back(zone->AddComponent<ContactLog>());
    }
    std::vector<Rigidbody*> racers;
    for (int i = 0; i < 8; ++i) {
      Rigidbody* racer = CapsuleBody("Racer" + std::to_string(i), {0.4f * static_cast<float>(i), 1.5f, 0}, true);
      racer->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
      racer->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
      racer->SetVelocity({4.0f + 0.3f * static_cast<float>(i), 0, 0});
      racers.push_back(racer);
    }
    for (int step = 0; step < 300; ++step) {
      for (size_t i = 0; i < racers.size(); ++i) {
        if ((step + static_cast<int>(i)) % 40 == 0) racers[i]->AddForce({0, 6, 0}, ForceMode::Impulse);
        racers[i]->AddForce({3, 0, 0}, ForceMode::Force);
      }
      FixedSteps(1);
    }
    std::vector<Vector3> positions;
    for (Rigidbody* racer : racers) {
      positions.push_back(racer->GetTransform()->Position());
      positions.push_back(racer->Velocity());
    }
    return positions;
  }
};

TEST_F(DeterminismTest, TwoIdenticalRunsGiveBitIdenticalPoses) {
  std::vector<Vector3> first = RunRace();
  Restart(Engine::Settings{});
  std::vector<Vector3> second = RunRace();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
  // The run did something: every racer left its start and reached the steps, and they spread out.
  for (size_t i = 0; i < first.size(); i += 2) EXPECT_GT(first[i].x, 6.0f) << "racer " << i / 2;
  EXPECT_NE(first[0].x, first[14].x);
}

// Nobody hears the zones in the second run, so their pairs are not tested there; the racers' contacts with the floor,
// the steps and each other come and go around them, and must be solved in the same order as when they are tested.
TEST_F(DeterminismTest, TriggerZonesNobodyHearsLeaveTheRaceBitIdentical) {
  std::vector<ContactLog*> zoneLogs;
  std::vector<Vector3> heard = RunRace(&zoneLogs);
  int messages = 0;
  for (const ContactLog* log : zoneLogs) messages += static_cast<int>(log->entries.size());
  EXPECT_GT(messages, 0) << "the racers crossed the zones";
  Restart(Engine::Settings{});
  std::vector<Vector3> unheard = RunRace();
  ASSERT_EQ(heard.size(), unheard.size());
  EXPECT_EQ(std::memcmp(heard.data(), unheard.data(), heard.size() * sizeof(Vector3)), 0);
}

}  // namespace
}  // namespace physics_tests
