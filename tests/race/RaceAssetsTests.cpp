/*
 * Checks the race's loadable assets against what the racing code expects of them: loading without
 * log messages, the racer's physics setup and layer masks, the animator's parameters and states,
 * and a test level with ground under its start. Tests spawn a template by path through the fixture
 * and then read its components. A null spawn ends the test through ASSERT, since later lines
 * dereference it, while differing values are EXPECTs, so one run reports several of them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"
#include "race/racer/RaceLayers.h"
#include "race/racer/StateManager.h"

namespace race_tests {
namespace {

class RaceAssetsTest : public RaceFixture {};

TEST_F(RaceAssetsTest, EveryRaceAssetLoadsAndInstantiates) {
  for (const char* path : {"Racers/Racer", "Racers/AiRacer", "Levels/TestLevel", "Scenes/Race"}) {
    // Cleared for each path, so that a message found below belongs to the asset just spawned.
    Logs().Clear();
    engine::GameObject* root = Spawn(path);
    ASSERT_NE(root, nullptr) << path;
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(Logs().Entries().empty()) << path << ": " << Logs().Entries().front().message;
    engine::Object::Destroy(root);
    Step();
  }
  auto controller = engine::Resources::Load<engine::AnimatorController>("Animators/Racer");
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->Validate().empty());
}

TEST_F(RaceAssetsTest, RacerTemplateCarriesTheRacerPhysics) {
  engine::GameObject* racer = Spawn("Racers/Racer");
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(racer->Layer(), RaceLayers::racer);
  auto* body = racer->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->UseGravity()) << "racers apply their own gravity";
  EXPECT_TRUE(engine::HasFlag(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation));
  EXPECT_EQ(body->Mass(), 1.0f);
  auto* capsule = racer->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->SharedMaterial().dynamicFriction, 0.0f);
  // With the Minimum rule the lower friction of the two surfaces counts, so 0 here wins over any
  // ground: min(0, 0.6) = 0.
  EXPECT_EQ(capsule->SharedMaterial().frictionCombine, engine::PhysicMaterialCombine::Minimum);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(RaceLayers::racer, RaceLayers::racer))
      << "racers never collide with each other";

  auto* controller = racer->GetComponent<Controller>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->characters.size(), 4u);
  // The mask holds one bit per layer, so a layer numbered 3 would give 1 << 3 = 8; equality also
  // demands that no other layer is in it.
  EXPECT_EQ(controller->groundLayerMask.value, 1 << RaceLayers::ground);
  EXPECT_EQ(racer->GetComponent<StateManager>()->groundLayerMask.value, 1 << RaceLayers::ground);
  ASSERT_TRUE(controller->characters[2]);
  EXPECT_EQ(controller->characters[2]->id, 2);
  EXPECT_TRUE(controller->characters[2]->GetAnim());
}

TEST_F(RaceAssetsTest, AnimatorControllerHasEveryParameterAndStateTheRacerUses) {
  auto controller = engine::Resources::Load<engine::AnimatorController>("Animators/Racer");
  ASSERT_NE(controller, nullptr);
  using Type = engine::AnimatorControllerParameterType;
  const std::vector<std::pair<std::string, Type>> parameters = {
      {"SpeedMultiplier", Type::Float}, {"YVelocity", Type::Float}, {"JumpType", Type::Float},
      {"DanceType", Type::Float},       {"CryType", Type::Float},   {"OnGround", Type::Bool},
      {"OnWall", Type::Bool},           {"isJumped", Type::Bool},   {"isFlipPlatform", Type::Bool},
      {"isSliding", Type::Bool},        {"OnZipline", Type::Bool},  {"OnPole", Type::Bool},
      {"OnLadder", Type::Bool},         {"OnRope", Type::Bool},     {"OnSwing", Type::Bool},
      {"Start", Type::Trigger},         {"Finish", Type::Trigger},  {"Dance", Type::Trigger},
      {"Cry", Type::Trigger},           {"Motion", Type::Trigger},
  };
  for (const auto& [name, type] : parameters) {
    const engine::AnimatorControllerParameter* parameter = controller->FindParameter(name);
    // A missing name stops the test, because the next line dereferences the parameter; a wrong
    // type is only reported and the loop goes on.
    ASSERT_NE(parameter, nullptr) << name;
    EXPECT_EQ(parameter->type, type) << name;
  }
  std::set<std::string> states;
  // Only the first layer's states count; at() throws when the controller has no layers, which
  // fails the test.
  for (const auto& state : controller->layers.at(0).states) states.insert(state.name);
  for (const char* state : {"Idle", "Jump Start", "Slide Start"}) EXPECT_TRUE(states.contains(state)) << state;
}

TEST_F(RaceAssetsTest, TestLevelHasStartFinishAndGround) {
  engine::GameObject* root = Spawn("Levels/TestLevel");
  ASSERT_NE(root, nullptr);
  auto* level = root->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetStartPosition(), engine::Vector3(0, 1, 0));
  EXPECT_EQ(level->startDirection, engine::Vector3::right);
  Step();
  engine::RaycastHit hit;
  // The ray starts at y = 1 and is 1.1 long, so it reaches y = -0.1; ground at y = 0 is hit at
  // distance 1.
  ASSERT_TRUE(
      engine::Physics::Raycast(level->GetStartPosition(), engine::Vector3::down, hit, 1.1f, 1 << RaceLayers::ground));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-4);
}

}  // namespace
}  // namespace race_tests
