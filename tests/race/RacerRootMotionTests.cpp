/*
 * Checks the handover between the physics body and the animated model when an animation clip moves
 * the racer, and the world-space capsule computed for a scaled racer. A move begins when the
 * contact handler is given a tagged trigger volume; the controller then stops driving, the body
 * waits, and the model runs ahead. It ends either when the overlap watch meets another such
 * volume, which brings the body to the model, or by a reset, which brings the model back to the
 * body. The tests compare the two x positions to tell these endings apart.
 */
#include <gtest/gtest.h>

#include "RacerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race/physics/PhysicsExtensions.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/CollisionManager.h"
#include "race/racer/RootMotionManager.h"

namespace race_tests {
namespace {

using engine::Vector3;

class RacerRootMotionTest : public RacerFixture {
 protected:
  // Start and end volumes are built alike; the tag marks them and the trigger flag keeps them from
  // blocking. The box is thin along the running direction: centred at x = 7.2 it spans 7.1 to 7.3.
  engine::GameObject* MotionVolume(const Vector3& center) {
    engine::GameObject* volume = engine::GameObject::Create("Motion");
    volume->SetTag("RootMotion");
    volume->GetTransform()->SetPosition(center);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(Vector3(0.2f, 4, 6));
    return volume;
  }
};

TEST_F(RacerRootMotionTest, AnimationCarriesTheModelUntilTheOverlapWatchFindsTheEndVolumeThenTheBodyCatchesUp) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(5, 1, 0));
  StepFixed(5);
  // At a height of 200 neither the racer nor the watch can reach this volume, so the move starts
  // exactly when the test says so and only the other volume can end it.
  engine::GameObject* start = MotionVolume(Vector3(5, 200, 0));  // entered by hand below
  MotionVolume(Vector3(7.2f, 1, 0));  // the model's root motion reaches it after about 0.73 s
  auto* contacts = racer->GetComponent<CollisionManager>();
  auto* motion = racer->activeCharacter->GetComponent<RootMotionManager>();
  ASSERT_NE(motion, nullptr);

  contacts->OnTriggerEnter(start->GetComponent<engine::Collider>());
  EXPECT_TRUE(motion->applyRootMotion);
  EXPECT_TRUE(racer->rootMotionActive) << "the controller stops driving while the animation moves the model";
  EXPECT_TRUE(racer->IsPlayerAlive()) << "while it still counts as racing";
  const float bodyX = racer->GetTransform()->Position().x;
  RunSeconds(0.5);
  EXPECT_NEAR(racer->GetTransform()->Position().x, bodyX, 1e-3f) << "the body waits";
  EXPECT_GT(motion->GetTransform()->Position().x, bodyX + 1.0f) << "the model moves by the clip's own motion";

  // The flag drops when the move ends, so both the end of the clip's control and the body's
  // catching up are checked after this wait.
  StepUntil([&] { return !racer->rootMotionActive; }, 120);
  EXPECT_TRUE(racer->IsPlayerAlive());
  EXPECT_TRUE(Logs().Contains("EndMotion"));
  EXPECT_TRUE(Logs().Contains("ExitRootMotion"));
  EXPECT_FALSE(motion->applyRootMotion);
  EXPECT_GT(racer->GetTransform()->Position().x, bodyX + 1.5f) << "the body caught up with the model";
  // Body and model must coincide again: if the body moved without the model's offset being taken
  // back, the model would jump ahead by the distance travelled.
  EXPECT_NEAR(motion->GetTransform()->Position().x - racer->GetTransform()->Position().x, 0.0f, 0.05f)
      << "the model stays where it was on screen, back at its place on the body";
}

TEST_F(RacerRootMotionTest, ARacerResetDuringTheMoveIsNotRevivedWhenTheMoveEnds) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(5, 1, 0));
  StepFixed(5);
  engine::GameObject* start = MotionVolume(Vector3(5, 200, 0));
  auto* contacts = racer->GetComponent<CollisionManager>();
  auto* motion = racer->activeCharacter->GetComponent<RootMotionManager>();
  ASSERT_NE(motion, nullptr);
  contacts->OnTriggerEnter(start->GetComponent<engine::Collider>());
  ASSERT_TRUE(racer->rootMotionActive);

  // Without a volume in the model's path the later check for a missing EndMotion entry would pass
  // even with the watch still running.
  MotionVolume(Vector3(7.2f, 1, 0));  // where the watch would end the move
  // Shorter than the roughly 0.73 s the model needs to reach the volume, so the reset falls in the
  // middle of the move.
  RunSeconds(0.4);
  ASSERT_GT(motion->GetTransform()->Position().x, racer->GetTransform()->Position().x + 0.3f) << "the clip carries it";

  racer->ResetPlayer();  // as an elimination or a finish does
  EXPECT_FALSE(racer->rootMotionActive);
  EXPECT_FALSE(motion->applyRootMotion) << "the reset ends the move";
  EXPECT_NEAR(motion->GetTransform()->Position().x, racer->GetTransform()->Position().x, 1e-3f)
      << "the model is back on the body";
  const Vector3 body = racer->GetTransform()->Position();
  // One more second is enough for a clip or watch that was still running to have reached the
  // volume.
  RunSeconds(1.0);
  EXPECT_FALSE(Logs().Contains("EndMotion")) << "the overlap watch stopped with the reset";
  EXPECT_NEAR(motion->GetTransform()->Position().x, body.x, 1e-3f) << "no leftover clip moves the model";
  // Called by hand to play the part of an exit that arrives after the reset; it must not shift the
  // body or put the racer back in the race.
  motion->ExitRootMotion();
  EXPECT_LT((racer->GetTransform()->Position() - body).Magnitude(), 1e-4f) << "the motion state's end moves nothing";
  EXPECT_FALSE(racer->IsPlayerAlive()) << "the move's end does not put it back in the race";
  EXPECT_EQ(racer->GetRigidbody()->Velocity(), Vector3::zero);
}

TEST_F(RacerRootMotionTest, CapsuleShapeFollowsTheObjectScale) {
  Controller* racer = SpawnRacer();
  Step();
  engine::CapsuleCollider* capsule = racer->coll.Get();
  Vector3 p0;
  Vector3 p1;
  float radius = 0.0f;
  racer->GetTransform()->SetPosition(Vector3(1, 2, 3));
  PhysicsExtensions::ToWorldSpaceCapsule(*capsule, p0, p1, radius);
  // Height 2 and radius 0.5 put the sphere centres 1 − 0.5 = 0.5 above and below y = 2, at 2.5 and
  // 1.5.
  EXPECT_EQ(radius, 0.5f);
  EXPECT_TRUE(Vector3::Approximately(p0, Vector3(1, 2.5f, 3)));
  EXPECT_TRUE(Vector3::Approximately(p1, Vector3(1, 1.5f, 3)));

  // The radius becomes 0.5 · max(|−2|, 1) = 1. Half the scaled height is 0.4, less than that
  // radius, so the distance between the sphere centres is held at zero and both points fall on the
  // centre.
  racer->GetTransform()->SetLocalScale(Vector3(-2, 0.4f, 1));  // height 0.8 < diameter 2: a sphere
  PhysicsExtensions::ToWorldSpaceCapsule(*capsule, p0, p1, radius);
  EXPECT_EQ(radius, 1.0f) << "the larger of the other two scales, by absolute value";
  EXPECT_TRUE(Vector3::Approximately(p0, Vector3(1, 2, 3)));
  EXPECT_TRUE(Vector3::Approximately(p1, Vector3(1, 2, 3)));
}

}  // namespace
}  // namespace race_tests
