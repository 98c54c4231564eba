/*
 * Drives InputSystem by injecting key, tap and touch events and reading the state frame by frame.
 * Injected events are queued and take effect at the next BeginFrame, so each check follows the
 * order inject, BeginFrame, query. Down and up flags last for one frame, while held state and
 * mouse position persist. The last test reads the same state through the static Input facade,
 * which depends on the system installed with SetCurrent.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {
// One character per frame: D down, H held only, U up, B down and up, . nothing.
std::string KeyTimeline(InputSystem& input, KeyCode key, const std::vector<void (*)(InputSystem&)>& beforeFrame) {
  std::string timeline;
  for (auto inject : beforeFrame) {
    // A null entry stands for a frame with no new events.
    if (inject) inject(input);
    input.BeginFrame();
    const bool down = input.GetKeyDown(key);
    const bool up = input.GetKeyUp(key);
    // A press and release within one frame sets both flags, so that pair is tested before either
    // alone. Held comes last because a key that went down this frame may also read as held.
    timeline += down && up ? 'B' : down ? 'D' : up ? 'U' : input.GetKey(key) ? 'H' : '.';
  }
  return timeline;
}

TEST(InputSystemTests, DownAndUpLastExactlyTheFrameTheyHappenIn) {
  InputSystem input;
  input.InjectKeyDown(KeyCode::Space);
  EXPECT_FALSE(input.GetKey(KeyCode::Space)) << "injected events wait for the next frame";

  const auto timeline = KeyTimeline(input, KeyCode::Space,
                                    {nullptr, nullptr, [](InputSystem& i) { i.InjectKeyUp(KeyCode::Space); }, nullptr,
                                     [](InputSystem& i) {
                                       i.InjectKeyDown(KeyCode::Space);
                                       i.InjectKeyUp(KeyCode::Space);
                                     },
                                     nullptr});
  // D comes from the press injected before the first frame, H from holding it, U from the release
  // before frame three. Frame five gets a press and a release together, hence B.
  EXPECT_EQ(timeline, "DHU.B.");
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
}

TEST(InputSystemTests, TapIsADownThisFrameAndAnUpTheNext) {
  InputSystem input;
  input.InjectTap({120, 300});
  input.InjectTap({40, 50});

  struct Frame {
    bool down;
    bool held;
    bool up;
    Vector2 position;
  };
  // The second tap starts one frame after the first, so frame two carries the first tap's up and
  // the second tap's down at once, already at the second position. Frame three has only the
  // remaining up.
  const Frame expected[] = {
      {true, true, false, {120, 300}},
      {true, true, true, {40, 50}},
      {false, false, true, {40, 50}},
      {false, false, false, {40, 50}},
  };
  for (const Frame& frame : expected) {
    input.BeginFrame();
    EXPECT_EQ(input.GetMouseButtonDown(0), frame.down);
    EXPECT_EQ(input.GetMouseButton(0), frame.held);
    EXPECT_EQ(input.GetMouseButtonUp(0), frame.up);
    EXPECT_EQ(input.MousePosition(), frame.position);
    EXPECT_EQ(input.GetKeyDown(KeyCode::Mouse0), frame.down);
    EXPECT_EQ(input.AnyKeyDown(), frame.down);
  }
  // Button numbers 3 and -1 read as not pressed instead of throwing.
  EXPECT_FALSE(input.GetMouseButtonDown(3));
  EXPECT_FALSE(input.GetMouseButton(-1));
}

TEST(InputSystemTests, TouchPhasesFollowTheFingerAcrossFrames) {
  InputSystem input;
  input.InjectTouch(4, {10, 10}, TouchPhase::Began);
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1u);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  // No event arrived for finger 4, so its phase turns from Began to Stationary by itself.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  input.InjectTouch(4, {15, 22}, TouchPhase::Moved);
  input.InjectTouch(7, {90, 90}, TouchPhase::Began);
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2u);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous frame: 15 - 10 = 5 and 22 - 10 = 12.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(5, 12));
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);

  input.InjectTouch(4, {15, 22}, TouchPhase::Ended);
  input.BeginFrame();
  // An ended touch stays listed for this one frame, so its end can be seen.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2::zero);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);

  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1u);
  // With finger 4 gone, finger 7 moves from index 1 to 0, so an index does not identify a finger
  // across frames; fingerId does.
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

TEST(InputSystemTests, FacadeReadsTheCurrentSystem) {
  InputSystem installed;
  Input::SetCurrent(&installed);
  installed.InjectKeyDown(KeyCode::Escape);
  installed.BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::AnyKeyDown());
  // With no system installed the facade answers false. Uninstalling here also keeps it from
  // pointing at the local `installed` after the test returns.
  Input::SetCurrent(nullptr);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}
}  // namespace
}  // namespace engine
