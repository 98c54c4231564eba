/*
 * Checks where the race camera stands before the start, during the fly-in, while following and
 * after a win. A level begins with SetCamera, which places the camera, and then AnimateCamera,
 * which starts the follow at once or after the fly-in, depending on the CameraTween setting. Tests
 * move the racer directly and compare the camera with points worked out from the fixture's
 * distances.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "race/camera/CameraFollower.h"
#include "race/racer/Controller.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::Vector3;

// Compares each axis by itself, so a failure names the axis that is off along with `what`.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public RaceFixture {
 protected:
  CameraTest() {
    racer = Spawn("Racers/Racer")->GetComponent<Controller>();
    racer->MoveTo({10, 2, 0});
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform()->SetEulerAngles({15, 0, 0});
    camera = object->AddComponent<CameraFollower>();
    camera->player = racer;
    camera->speed = 0.2f;
    camera->zDistance = 30.0f;
    camera->height = 5.0f;
    camera->moveDistance = 4.0f;
    // This step has to follow the rotation set above, because SetCamera later restores the
    // rotation seen in the first frame.
    Step();  // first frame: the camera keeps its rotation
  }
  Vector3 Position() const { return camera->GetTransform()->Position(); }
  /// Where the follow settles for a racer at `at` running right.
  Vector3 FollowPoint(const Vector3& at) const { return at + Vector3(4, 5, -30); }

  Controller* racer = nullptr;
  CameraFollower* camera = nullptr;
};

TEST_F(CameraTest, PlacedBackThenFliesInOverTheCountdownOntoTheFollowPoint) {
  ASSERT_EQ(CameraFollower::FindOnMainCamera(), camera);
  // Turns the camera away first, so that the check below shows SetCamera restoring the rotation
  // and not merely leaving it alone.
  camera->GetTransform()->SetEulerAngles({0, 40, 0});
  camera->SetCamera();
  const Vector3 follow = FollowPoint({10, 2, 0});
  ExpectNear(Position(), follow - Vector3(0, 0, 30), 1e-4f, "placed 30 m further back");
  ExpectNear(camera->GetTransform()->EulerAngles(), {15, 0, 0}, 1e-3f, "rotation of the first frame");
  EXPECT_FALSE(camera->followPlayer);

  camera->AnimateCamera();
  RunSeconds(1.0);
  ExpectNear(Position(), follow - Vector3(0, 0, 30), 1e-4f, "holds for 1 s");
  // The checks fall at 1.0, 1.5 and 1.75 seconds: still held, under way, and just past the end at
  // 1.7. Following must stay off until the fly-in is over, or both would move the camera.
  RunSeconds(0.5);
  EXPECT_GT(Position().z, follow.z - 30.0f);
  EXPECT_LT(Position().z, follow.z);
  EXPECT_FALSE(camera->followPlayer) << "not yet: the fly-in takes 1.7 s";
  RunSeconds(0.25);
  ExpectNear(Position(), follow, 1e-3f, "the fly-in ends on the follow point");
  EXPECT_TRUE(camera->followPlayer);
}

TEST_F(CameraTest, WithoutCameraTweeningItIsPlacedOnTheFollowPointAndFollowsAtOnce) {
  FirebaseController::CameraTween = false;
  camera->SetCamera();
  ExpectNear(Position(), FollowPoint({10, 2, 0}), 1e-4f, "placed");
  camera->AnimateCamera();
  EXPECT_TRUE(camera->followPlayer);
}

TEST_F(CameraTest, SmoothingStiffensWithSpeedAndSnapsFromFarAway) {
  struct Case {
    float multiplier;
    float distance;
    float smoothTime;
  };
  // The expected times fit 0.2 divided by the speed factor, kept between 0.1 and 0.3: 1.25 gives
  // 0.16, 4 would give 0.05 and is raised to 0.1, and 0.5 would give 0.4 and is cut to 0.3. From
  // 40 m on it is 0.1 whatever the factor, so 39.9 and 40.0 test both sides of that limit.
  for (const Case& c : {Case{1.0f, 10.0f, 0.2f}, Case{4.0f, 10.0f, 0.1f}, Case{0.5f, 10.0f, 0.3f},
                        Case{1.25f, 39.9f, 0.16f}, Case{0.5f, 40.0f, 0.1f}, Case{1.0f, 90.0f, 0.1f}}) {
    racer->speedMultiplier = c.multiplier;
    EXPECT_NEAR(camera->SmoothTime(c.distance), c.smoothTime, 1e-6f)
        << "speed factor " << c.multiplier << " at " << c.distance << " m";
  }
}

TEST_F(CameraTest, FollowSettlesOnTheRacerAfterItHasMovedAndDropsTheLeadOnAirBoots) {
  FirebaseController::CameraTween = false;
  camera->SetCamera();
  camera->AnimateCamera();
  racer->MoveTo({20, 2, 0});
  // One frame must move the camera beyond its old x of 14, but smoothing must keep it short of the
  // new 24.
  Step();
  EXPECT_GT(Position().x, 14.0f) << "moved toward the racer's new place in the same frame";
  EXPECT_LT(Position().x, 24.0f);
  RunSeconds(1.5);
  ExpectNear(Position(), FollowPoint({20, 2, 0}), 0.01f, "settled");

  // On air boots the 4 m lead is dropped while height and distance stay, so a racer at (20, 2, 0)
  // gives (20, 7, -30).
  racer->playerState = PlayerState::OnAirBoots;
  RunSeconds(1.5);
  ExpectNear(Position(), Vector3(20, 7, -30), 0.01f, "no lead on air boots");

  // From 40 m or more the camera catches up with its fast smoothing whatever the racer's speed.
  racer->playerState = PlayerState::OnGround;
  // A factor this low calls for the slowest smoothing, 0.3 seconds, so a quick catch-up can come
  // only from the distance rule.
  racer->speedMultiplier = 0.25f;
  racer->MoveTo({80, 2, 0});
  Step(6);
  // With its 0.3 s smoothing a slow racer's camera would cover about 15 % of the 60 m in 0.1 s; the snap covers more
  // than half.
  EXPECT_GT(Position().x, 50.0f);
}

TEST_F(CameraTest, WinCloseUpConvergesOnAFixedPointUntilTheNextLevel) {
  FirebaseController::CameraTween = false;
  camera->SetCamera();
  camera->AnimateCamera();
  RunSeconds(1.0);
  camera->WinCam(racer);
  EXPECT_FALSE(camera->followPlayer);
  // The close-up point, (11, 5, -12), comes from the racer's place when WinCam is called. Moving
  // the racer afterwards must not shift it.
  const Vector3 closeUp = Vector3(10, 2, 0) + Vector3(1, 3, -12);
  racer->MoveTo({30, 2, 0});  // the close-up does not follow
  RunSeconds(4.0);
  ExpectNear(Position(), closeUp, 0.01f, "close-up");

  // The racer is now at x = 30, so the camera is placed far from the close-up point. If the
  // close-up were still running, the next half second would pull the camera back toward x = 11.
  camera->SetCamera();
  const Vector3 placed = Position();
  RunSeconds(0.5);
  ExpectNear(Position(), placed, 1e-4f, "the next placement stops the close-up");
}

}  // namespace
}  // namespace race_tests
