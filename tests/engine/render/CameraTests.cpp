/*
 * Checks how a Camera converts between world points, screen points and rays, and how the main
 * camera is chosen. The fixture sets a 540 by 960 screen before each test, so expected pixels can
 * be worked out by hand: the view axis lands on (270, 480), y grows upwards from the bottom, and z
 * carries the depth. The selection tests change tags, enabled state and lifetime, and ask for the
 * main camera again after each change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Compares each axis separately; for screen points the tolerance is in pixels for x and y but in
// world units for z.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing_support::EngineFixture {
 protected:
  // One test resizes the screen, so the size is set again for each new fixture.
  CameraTest() { Screen::SetSize(540, 960); }

  // The tag is in place before the component is added, and the default tag makes the camera a
  // candidate for Camera::Main.
  Camera* MakeCamera(const Vector3& position, const Vector3& euler = Vector3::zero, const char* tag = "MainCamera") {
    GameObject* object = GameObject::Create("Camera");
    object->SetTag(tag);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(euler);
    return object->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PerspectiveProjectionPutsTheViewEdgesOnTheScreenEdges) {
  Camera* camera = MakeCamera({0, 0, 0});
  // Relies on the default field of view. Half the height is 10 * tan(30°), about 5.77, and half
  // the width 5.77 * 0.5625, about 3.25.
  const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);  // 60 degrees vertical, 10 units away
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
  ExpectNear(camera->WorldToScreenPoint({0, halfHeight, 10}), {270, 960, 10});
  ExpectNear(camera->WorldToScreenPoint({-halfWidth, -halfHeight, 10}), {0, 0, 10});
  ExpectNear(camera->WorldToScreenPoint({halfWidth, 0, 10}), {540, 480, 10});
  // Behind the camera the distance is negative.
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForAMovedAndTurnedCamera) {
  Camera* camera = MakeCamera({3, 12, -30}, {20, -35, 5});
  camera->SetFieldOfView(45.0f);
  // The round trip only proves that the two conversions undo each other; the check along Forward
  // below ties them to the transform.
  const Vector3 points[] = {{0, 0, 0}, {3, 10, 5}, {-8, 2, 20}, {10, -4, -3}};
  for (const Vector3& point : points) {
    const Vector3 screen = camera->WorldToScreenPoint(point);
    ASSERT_GT(screen.z, 0.0f) << "in front of the camera";
    ExpectNear(camera->ScreenToWorldPoint(screen), point, 2e-3f);
  }
  // The distance is measured along the view axis, not from the eye.
  const Vector3 ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 7.0f;
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).z, 7.0f, 1e-4f);
  // A point on the view axis stays in the centre of the screen whatever the rotation or field of
  // view.
  ExpectNear(camera->WorldToScreenPoint(ahead), {270, 480, 7});
}

TEST_F(CameraTest, RaysLeaveTheNearPlaneThroughTheScreenPoint) {
  Camera* camera = MakeCamera({0, 5, -20}, {15, 10, 0});
  const Vector2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {100, 700}};
  for (const Vector2& pixel : pixels) {
    const Ray ray = camera->ScreenPointToRay(pixel);
    // The 50 is depth along the view axis, so for a corner pixel the point is farther than 50 from
    // the eye.
    const Vector3 far = camera->ScreenToWorldPoint({pixel.x, pixel.y, 50.0f});
    // The ray starts on the near plane and passes through the point 50 units deep under the same pixel.
    EXPECT_NEAR(camera->WorldToScreenPoint(ray.Origin()).z, camera->NearClipPlane(), 1e-4f);
    // The ray direction must be of unit length to match this normalised difference.
    const Vector3 toFar = (far - ray.Origin()).Normalized();
    ExpectNear(ray.Direction(), toFar, 1e-4f);
  }
  ExpectNear(camera->ScreenPointToRay(Vector2{270, 480}).Direction(), camera->GetTransform()->Forward(), 1e-5f);
}

TEST_F(CameraTest, OrthographicViewsScaleByTheirSizeAndCastParallelRays) {
  Camera* camera = MakeCamera({2, 3, -10});
  camera->SetOrthographic(true);
  // The size is half the visible height: from y = 3 the top edge is at y = 7. Half the width is 4
  // * 540 / 960 = 2.25, so the right edge is at x = 4.25.
  camera->SetOrthographicSize(4.0f);
  // Depth does not change where a point lands.
  ExpectNear(camera->WorldToScreenPoint({2, 7, 5}), {270, 960, 15});
  ExpectNear(camera->WorldToScreenPoint({2, 7, 50}), {270, 960, 60});
  ExpectNear(camera->WorldToScreenPoint({2 + 4.0f * 540 / 960, 3, 0}), {540, 480, 10});
  // The inverse for the lower left corner: x = 2 - 2.25, y = 3 - 4 and z = -10 + 10.
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {2 - 4.0f * 540 / 960, -1, 0});
  for (const Vector2& pixel : {Vector2{0, 0}, Vector2{400, 100}}) {
    ExpectNear(camera->ScreenPointToRay(pixel).Direction(), Vector3::forward, 1e-6f);
  }
}

TEST_F(CameraTest, TheAspectFollowsTheScreenAndTheTransformScaleIsIgnored) {
  Camera* camera = MakeCamera({0, 0, 0});
  // A scale that leaked into the view matrix would alter the depth of 10 even for this central
  // point.
  camera->GetTransform()->SetLocalScale({3, 3, 3});
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {270, 480, 10});
  Screen::SetSize(960, 540);
  EXPECT_FLOAT_EQ(camera->Aspect(), 960.0f / 540.0f);
  // The vertical angle stays fixed and the width follows the new aspect, so the same camera now
  // sees about 5.77 * 16 / 9 = 10.26 units to each side.
  const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
  ExpectNear(camera->WorldToScreenPoint({halfHeight * 960.0f / 540.0f, halfHeight, 10}), {960, 540, 10});
  Screen::SetSize(0, 0);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f) << "a screen without area gives no division by zero";
}

TEST_F(CameraTest, TheMainCameraIsTheFirstActiveEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* ui = MakeCamera({0, 0, 0}, Vector3::zero, "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  // This camera and the hidden one are older than main, so main is found only if both are passed
  // over.
  Camera* disabled = MakeCamera({0, 0, 0});
  disabled->SetEnabled(false);
  Camera* hidden = MakeCamera({0, 0, 0});
  hidden->GetGameObject()->SetActive(false);
  Camera* main = MakeCamera({0, 0, 0});
  EXPECT_EQ(Camera::Main(), main);
  // Enabling it again gives it back its place by age, ahead of main.
  disabled->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), disabled);

  // Drawing order: by depth, then creation.
  ui->SetDepth(5);
  main->SetDepth(-1);
  // The untagged camera is listed too, while the one on the inactive object is left out. The
  // default depth of disabled falls between -1 and 5.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{main, disabled, ui}));
}

TEST_F(CameraTest, TheMainCameraFollowsCamerasMadeRetaggedAndDestroyed) {
  Camera* first = MakeCamera({0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0});
  EXPECT_EQ(Camera::Main(), first) << "the older one comes first";
  // Takes effect at once, so first must not be used from here on.
  Object::DestroyImmediate(first->GetGameObject());
  EXPECT_EQ(Camera::Main(), second);
  second->GetGameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  second->GetGameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), second);

  // Two on one object: the first in component order, whichever was enabled first.
  GameObject* older = GameObject::Create("Older");
  older->SetTag("MainCamera");
  Camera* a = older->AddComponent<Camera>();
  Camera* b = older->AddComponent<Camera>();
  // Switching a off and on makes it the last one enabled, so finding it first shows that enabling
  // order does not count.
  a->SetEnabled(false);
  a->SetEnabled(true);
  // The camera second is older than both and would still be chosen.
  Object::DestroyImmediate(second->GetGameObject());
  EXPECT_EQ(Camera::Main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);

  // Camera b is still enabled and tagged here, so a null result can only come from the restart.
  Restart({});
  EXPECT_EQ(Camera::Main(), nullptr) << "a new engine starts without the last one's cameras";
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera* camera = MakeCamera({0, 0, 0});
  // Layers 0 and 31 are the two ends of a 32-bit mask, both drawn by default.
  EXPECT_TRUE(camera->DrawsLayer(0));
  EXPECT_TRUE(camera->DrawsLayer(31));
  camera->SetCullingMask(1 << 5);
  EXPECT_TRUE(camera->DrawsLayer(5));
  EXPECT_FALSE(camera->DrawsLayer(0));
  // Shifting a 32-bit int by 32 or by -1 is undefined in C++, so layers outside 0 to 31 have to be
  // answered without the shift.
  EXPECT_FALSE(camera->DrawsLayer(32));
  EXPECT_FALSE(camera->DrawsLayer(-1));
}

}  // namespace
}  // namespace engine
