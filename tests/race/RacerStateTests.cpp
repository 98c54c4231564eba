/*
 * Checks how a racer's state follows from what surrounds it: ground, walls, ramps, slides and
 * force areas, together with the animator flags, direction and speed factors that change with the
 * state. Tests either let the racer run into the situation on the test level, or build blocks high
 * above it and place the racer there so that the course does not interfere. Where a state is
 * written by hand, the next frame examines the surroundings again and the test looks at the
 * resulting transition. The last test uses no racer and compares two ground searches directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RacerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/racer/RaceLayers.h"
#include "race/racer/RacerDrive.h"
#include "race/racer/StateManager.h"

namespace race_tests {
namespace {

using engine::Vector3;

class RacerStateTest : public RacerFixture {
 protected:
  /// A solid box of the course (ground layer) centred at `center`.
  engine::GameObject* Block(const Vector3& center, const Vector3& size) {
    // The block needs the ground layer, because the ground searches filter by it. Its top lies at
    // center.y + size.y / 2, which the tests use to place a racer: a centre one unit above the top
    // is standing height.
    engine::GameObject* block = engine::GameObject::Create("Block");
    block->SetLayer(RaceLayers::ground);
    block->GetTransform()->SetPosition(center);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
  }
  bool Flag(Controller* racer, const char* name) { return racer->GetCurrentAnim()->GetBool(name); }
  float Vy(Controller* racer) { return racer->GetRigidbody()->Velocity().y; }
};

TEST_F(RacerStateTest, WallClimbThenSlideThenLandingTurnsTheRacerAway) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(56, 1, 0));
  StepFixed(40);
  ASSERT_EQ(racer->GetState(), PlayerState::OnGround);
  ASSERT_TRUE(racer->Jump());

  struct Sample {
    PlayerState state;
    float vy;
    bool onWall;
    bool onGround;
  };
  std::vector<Sample> samples;
  // The racer may still count as grounded in the first frames after the jump, so more than three
  // samples are required before OnGround ends the loop. The limit of 240 frames stops it if the
  // racer never lands.
  for (int frame = 0; frame < 240 && !(samples.size() > 3 && racer->GetState() == PlayerState::OnGround); ++frame) {
    Step();
    samples.push_back({racer->GetState(), Vy(racer), Flag(racer, "OnWall"), Flag(racer, "OnGround")});
  }
  bool climbed = false;
  bool slid = false;
  bool showedWall = false;
  for (const Sample& s : samples) {
    if (s.state == PlayerState::ClimbingUp) {
      climbed = true;
      EXPECT_FALSE(s.onWall) << "climbing up never shows the wall pose";
      EXPECT_FALSE(s.onGround);
    }
    if (s.state == PlayerState::ClimbingDown) {
      slid = true;
      // The wall pose depends on speed as well as state: a slide that has only just begun, slower
      // than 0.35 downward, does not show it yet.
      EXPECT_EQ(s.onWall, s.vy < -0.35f) << "vy " << s.vy;
      showedWall = showedWall || s.onWall;
    }
  }
  EXPECT_TRUE(climbed);
  EXPECT_TRUE(slid);
  EXPECT_TRUE(showedWall);
  ASSERT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left) << "reaching the ground while on the wall turns the racer";
  EXPECT_FALSE(racer->IsDoubleJumped());
  EXPECT_FALSE(Flag(racer, "OnWall"));
  EXPECT_TRUE(Flag(racer, "OnGround"));
}

TEST_F(RacerStateTest, WallSlideStartsTheClimbClockOnce) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(56, 1, 0));
  StepFixed(40);
  ASSERT_TRUE(racer->Jump());
  StepUntil([&] { return racer->GetState() == PlayerState::ClimbingDown; }, 120);
  const float started = racer->climbTime;
  EXPECT_NEAR(started, engine::Time::CurrentTime(), 1e-5f);
  Step(3);
  ASSERT_EQ(racer->GetState(), PlayerState::ClimbingDown);
  // The start time must stay fixed during the slide. If each frame set it again, the time on the
  // wall would stay near zero and the slide's gravity would never grow.
  EXPECT_EQ(racer->climbTime, started);
  EXPECT_GT(racer->GetGravity(), 10.0f);
}

TEST_F(RacerStateTest, FirstWallTouchInTheAirCutsVerticalSpeedOnlyAfterTwoTenths) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 10, 0));
  const float now = engine::Time::CurrentTime();
  struct Case {
    PlayerState state;
    float sinceJump;
    float expectedVy;
  };
  // Only the first row meets both conditions, being in the air and more than 0.2 s after the jump,
  // and its speed goes from 5 to 2. The others each miss one condition and keep 5.
  for (const Case& c : std::vector<Case>{{PlayerState::OnAir, 0.3f, 2.0f},
                                         {PlayerState::OnAir, 0.2f, 5.0f},
                                         {PlayerState::OnGround, 0.3f, 5.0f},
                                         {PlayerState::ClimbingUp, 0.3f, 5.0f}}) {
    racer->playerState = c.state;
    racer->lastJumpTime = now - c.sinceJump;
    racer->GetRigidbody()->SetVelocity(Vector3(1, 5, 0));
    // Called directly with no frame in between, so the state, jump time and velocity just written
    // are what it sees.
    racer->CheckFirstTouch();
    EXPECT_NEAR(Vy(racer), c.expectedVy, 1e-5f) << static_cast<int>(c.state) << " " << c.sinceJump;
  }
}

TEST_F(RacerStateTest, LandingFromAWallTurnsUnlessAForceAreaForbidsIt) {
  struct Case {
    bool area;
    bool wallDirectionUpdate;
    bool turns;
  };
  // Each case spawns its own racer, since the direction and factors left by one case would spoil
  // the next. The three rows are no area, an area that forbids the turn, and an area that allows
  // it.
  for (const Case& c : std::vector<Case>{{false, false, true}, {true, false, false}, {true, true, true}}) {
    Controller* racer = SpawnRacer();
    StartRacing(racer, Vector3(0, 1, 0));
    StepFixed(5);
    if (c.area) racer->ApplyAreaForce(2.0f, 1.5f, c.wallDirectionUpdate);
    // The racer already stands on the ground, so the next frame sees a change from wall to ground,
    // which is a landing from a wall without a real climb.
    racer->playerState = PlayerState::ClimbingDown;
    Step();
    EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
    EXPECT_EQ(racer->GetMoveDirection(), c.turns ? Vector3::left : Vector3::right)
        << c.area << " " << c.wallDirectionUpdate;
    EXPECT_FALSE(racer->IsAreaForceApplyed()) << "ground without a force area removes the factors";
    EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(racer->GetJumpPower(), 15.0f) << "removed exactly once";
    // The racer is destroyed and a frame is run before the next one is placed at the same spot.
    engine::Object::Destroy(racer->GetGameObject());
    Step();
  }
}

TEST_F(RacerStateTest, GroundThatIsPartOfAForceAreaKeepsItsFactors) {
  Controller* racer = SpawnRacer();
  // The block's top is at 50, so a racer placed at y = 51 stands on it. Carrying the ForceArea
  // itself makes this ground different from the plain ground in the test above.
  Block(Vector3(0, 49.5f, 0), Vector3(40, 1, 6))->AddComponent<ForceArea>();
  StartRacing(racer, Vector3(0, 51, 0));
  racer->ApplyAreaForce(1.5f, 2.0f, false);
  StepFixed(20);
  ASSERT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_TRUE(racer->IsAreaForceApplyed());
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.5f);
  EXPECT_FLOAT_EQ(racer->GetJumpPower(), 30.0f);
  // The first reset takes the jump power from 30 back to 15. The second must notice that no area
  // is applied, or the factor of 2 would be taken out again.
  racer->ResetAreaForce();
  racer->ResetAreaForce();
  EXPECT_FLOAT_EQ(racer->GetJumpPower(), 15.0f) << "a second reset does nothing";
}

TEST_F(RacerStateTest, RampsAndSlidesAreNeverWalls) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 60, 0));
  // The box's near face is at 0.85 − 0.3 = 0.55, just 0.05 beyond the capsule's radius of 0.5:
  // close enough for the wall check without touching.
  engine::GameObject* ramp = Block(Vector3(0.85f, 60, 0), Vector3(0.6f, 4, 6));
  ramp->AddComponent<Ramp>();
  racer->playerState = PlayerState::OnGround;
  racer->GetRigidbody()->SetVelocity(Vector3::zero);
  Step();
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround) << "a box hit on a ramp changes nothing";

  engine::Object::Destroy(ramp);
  // Same size and same gap, ten units higher and without the Ramp, so the component is what
  // decides between the two results.
  Block(Vector3(0.85f, 70, 0), Vector3(0.6f, 4, 6));
  racer->MoveTo(Vector3(0, 70, 0));
  // A little upward speed, so that the wall contact reads as climbing up and not as sliding down.
  racer->GetRigidbody()->SetVelocity(Vector3(0, 1, 0));
  Step();
  EXPECT_EQ(racer->GetState(), PlayerState::ClimbingUp) << "the same box without a ramp is a wall";
}

TEST_F(RacerStateTest, SlideRaisesTheSpeedFactorUntilTheRacerLeavesIt) {
  Controller* racer = SpawnRacer();
  // The slide covers x = 0 to 10 with its top at 80, and the plain block after it continues at the
  // same height to x = 40. The racer therefore leaves the slide by running on, without a fall.
  auto* slide = Block(Vector3(5, 79.5f, 0), Vector3(10, 1, 6))->AddComponent<SlidePlatform>();
  slide->slideSpeedPower = 1.5f;
  slide->exitDirection = Vector3::right;
  Block(Vector3(25, 79.5f, 0), Vector3(30, 1, 6));
  StartRacing(racer, Vector3(1, 81, 0));
  RunSeconds(0.3);
  EXPECT_TRUE(Flag(racer, "isSliding"));
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.5f);
  // The start clip may or may not have given way to the main one by now, so either name is
  // accepted.
  EXPECT_EQ(racer->GetCurrentAnim()->GetCurrentAnimatorStateInfo(0).IsName("Slide Start") ||
                racer->GetCurrentAnim()->GetCurrentAnimatorStateInfo(0).IsName("Slide"),
            true);
  // Two units past the slide's end, where the ground below belongs to the plain block.
  StepUntil([&] { return racer->GetTransform()->Position().x > 12.0f; });
  Step();
  EXPECT_FALSE(Flag(racer, "isSliding"));
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
}

TEST_F(RacerStateTest, LeavingTheGroundMarksARecentJump) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 1, 0));
  StepFixed(10);
  ASSERT_TRUE(racer->Jump());
  StepUntil([&] { return racer->GetState() == PlayerState::OnAir; }, 20);
  EXPECT_TRUE(Flag(racer, "isJumped"));
  EXPECT_FALSE(Flag(racer, "OnGround"));

  racer->MoveTo(Vector3(0, 30, 0));  // off the ground without a jump
  StepUntil([&] { return racer->GetState() == PlayerState::OnGround; });
  // Time on the ground lets the earlier jump grow old. Otherwise the next departure could still
  // count as a recent jump.
  RunSeconds(0.5);
  racer->MoveTo(Vector3(10, 30, 0));
  Step();
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_FALSE(Flag(racer, "isJumped"));
}

// The racer's frame finds its ground from the slide probe's longer ray: it must find what its own ground ray would,
// over a box and a triangle mesh, with the ground in reach, just out of it, beyond the probe and absent.
TEST_F(RacerStateTest, TheSlideProbeFindsTheGroundTheGroundRayWould) {
  // No level is spawned here, so the ground is just this box around x = 0 and the mesh around x =
  // 10, both with their surface at y = 0. At x = 20 there is nothing below.
  Block(Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
  engine::GameObject* floor = engine::GameObject::Create("Floor");
  floor->SetLayer(RaceLayers::ground);
  floor->GetTransform()->SetPosition(Vector3(10, 0, 0));
  auto quad = std::make_shared<engine::CollisionMesh>();
  quad->vertices = {Vector3(-2, 0, -2), Vector3(2, 0, -2), Vector3(2, 0, 2), Vector3(-2, 0, 2)};
  quad->triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};  // both windings: hit from above whichever is the front
  floor->AddComponent<engine::MeshCollider>()->SetSharedMesh(quad);
  Step();

  const float halfHeight = 1.0f;
  const float reach = RacerDrive::GroundReach(halfHeight);
  const engine::LayerMask mask(1 << RaceLayers::ground);
  int grounded = 0;
  for (const float x : {0.0f, 10.0f, 20.0f}) {
    // With the surface at y = 0 the height equals the ray distance, so these values fall inside
    // the reach, a hair on either side of it, exactly on it, and well beyond.
    for (const float height : {0.3f, reach - 1e-4f, reach, reach + 1e-4f, reach + 0.3f, reach + 0.6f}) {
      for (const float vy : {-2.0f, 0.0f, 0.5f}) {
        const Vector3 p(x, height, 0);
        engine::RaycastHit probe;
        // The probe looks 0.5 further than the ground reach. At reach + 0.3 it finds a surface
        // that must still be rejected as ground, and at reach + 0.6 it finds nothing.
        const bool probeFound = engine::Physics::Raycast(p, Vector3::down, probe, reach + 0.5f, mask.value);
        engine::RaycastHit expected;
        engine::RaycastHit found;
        // The direct search gives the reference; the second one gets the probe's result and has to
        // agree with it.
        const bool want = RacerDrive::FindGround(p, vy, halfHeight, mask, expected);
        const bool got = RacerDrive::FindGroundFrom(probeFound, probe, p, vy, halfHeight, mask, found);
        SCOPED_TRACE(testing::Message() << "x " << x << " height " << height << " vy " << vy << " probe "
                                        << (probeFound ? probe.distance : -1.0f) << " reach " << reach);
        ASSERT_EQ(got, want);
        if (!want) continue;
        ++grounded;
        EXPECT_EQ(found.collider, expected.collider);
        // Compared exactly, without a tolerance: taking the ground from the longer ray must not
        // change the hit even by rounding.
        EXPECT_EQ(found.distance, expected.distance);
        EXPECT_EQ(found.point, expected.point);
        EXPECT_EQ(found.normal, expected.normal);
      }
    }
  }
  // If both searches always reported no ground they would agree in each of the 54 combinations, so
  // a minimum number of real hits is required.
  EXPECT_GE(grounded, 8) << "the table must reach the ground over both colliders";
}

}  // namespace
}  // namespace race_tests
