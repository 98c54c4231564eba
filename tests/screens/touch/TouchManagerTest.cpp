/*
 * Feeds made-up finger events to the engine and checks what the touch tracker reports for them. A
 * test injects touches, calls `Step` to let the engine process them, and then looks at `seen`,
 * where the began, moved and ended events all land in order of arrival. Because `seen` is never
 * cleared, its size counts the reports since the start of the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "screens/touch/TouchManager.h"
#include "support/EngineFixture.h"

namespace GameUI::Tools {
namespace {

using engine::TouchPhase;
using engine::Vector2;
using Phase = TouchInput::TouchPhase;

class TouchManagerTest : public testing_support::EngineFixture {
 protected:
  // The tracker gets its camera before the first `Step`, so the world positions it reports can be
  // compared with ones computed from that same camera.
  TouchManagerTest() {
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    tracker = engine::GameObject::Create("Touches")->AddComponent<TouchManager>();
    tracker->touchEventCamera = camera;
    tracker->onTouchBegan.Subscribe([this](TouchInput touch) { seen.push_back(touch); });
    tracker->onTouchMoved.Subscribe([this](TouchInput touch) { seen.push_back(touch); });
    tracker->onTouchEnded.Subscribe([this](TouchInput touch) { seen.push_back(touch); });
  }

  // Gives the world position expected for a screen point, at depth 0, without fixing any numbers
  // for the view size.
  Vector2 World(Vector2 screen) const {
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
  }

  engine::Camera* camera = nullptr;
  TouchManager* tracker = nullptr;
  std::vector<TouchInput> seen;
};

TEST_F(TouchManagerTest, FollowsTheFirstFingerThroughItsPhases) {
  auto& input = Engine().Input();
  const Vector2 down{100, 200}, moved{130, 260};

  input.InjectTouch(0, down, TouchPhase::Began);
  input.InjectTouch(1, {900, 900}, TouchPhase::Began);  // a second finger is not reported
  Step();
  // Two fingers went down but one report arrived, and the size check also guards the indexing that
  // follows.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Phase, Phase::Started);
  EXPECT_EQ(seen[0].ScreenPosition, down);
  EXPECT_EQ(seen[0].FirstScreenPosition, down);
  EXPECT_EQ(seen[0].WorldPosition, World(down));
  EXPECT_EQ(seen[0].FirstWorldPosition, World(down));

  input.InjectTouch(0, moved, TouchPhase::Moved);
  input.InjectTouch(1, {950, 950}, TouchPhase::Moved);
  Step();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Phase, Phase::Moved);
  // The delta is the way since the previous report: 130 - 100 = 30 and 260 - 200 = 60.
  EXPECT_EQ(seen[1].DeltaScreenPosition, Vector2(30, 60));
  EXPECT_TRUE(Vector2::Approximately(seen[1].DeltaWorldPosition, World(moved) - World(down)));
  EXPECT_EQ(seen[1].ScreenPosition, moved);
  EXPECT_EQ(seen[1].FirstScreenPosition, down) << "the first position stays";

  Step();  // the finger rests: stationary reads as moved, by nothing
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].Phase, Phase::Moved);
  EXPECT_EQ(seen[2].DeltaScreenPosition, Vector2(0, 0));
  EXPECT_EQ(seen[2].DeltaWorldPosition, Vector2(0, 0));

  // The finger is lifted at a place other than its last one on purpose, to show that this final
  // position is not taken over.
  input.InjectTouch(0, {500, 500}, TouchPhase::Ended);
  Step();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3].Phase, Phase::Ended);
  EXPECT_EQ(seen[3].ScreenPosition, moved) << "an ending touch leaves the positions as they were";

  // With finger 0 gone, finger 1 is now the first touch, so its end is reported although its
  // earlier events were not. The extra `Step` shows that the tracker then falls idle and stays
  // silent.
  input.InjectTouch(1, {0, 0}, TouchPhase::Ended);
  Step();
  Step();
  EXPECT_EQ(tracker->Touch().Phase, Phase::NotActive);
  EXPECT_EQ(seen.size(), 5u) << "the second finger became the first and ended; nothing after that";
}

TEST_F(TouchManagerTest, ASecondTrackerRemovesItself) {
  engine::GameObject* second = engine::GameObject::Create("MoreTouches");
  second->AddComponent<TouchManager>();
  // The check comes after a `Step`, by which time the newcomer's whole object is gone, not just
  // its component, while the first tracker keeps its place as the instance.
  Step();
  EXPECT_EQ(TouchManager::Instance(), tracker);
  EXPECT_EQ(engine::GameObject::Find("MoreTouches"), nullptr);
}

}  // namespace
}  // namespace GameUI::Tools
