/*
 * Steps frames and checks how the loading bar's fill moves toward the progress it was given. Show
 * activates the screen and empties the bar, SetLoadProgress sets the target, and each frame then
 * closes a share of the remaining gap in proportion to scaled frame time. Hiding stops the
 * movement and leaves the fill where it was until the next Show. Both the bar and the version
 * label are optional.
 */
#include "core/boot/LoadingScreen.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using Corvane::Core::LoadingScreen;
using Corvane::Core::PromiseState;

namespace {
/// A loading screen with its bar, shown, on the default 60 frames per second.
class LoadingScreenTest : public testing_support::EngineFixture {
 protected:
  // The root is deactivated last, so each test starts from a hidden screen and Show is what
  // activates it.
  LoadingScreenTest() {
    root = engine::GameObject::Create<engine::RectTransform>("Loading");
    screen = root->AddComponent<LoadingScreen>();
    bar = engine::GameObject::Create<engine::RectTransform>("Bar", root->GetTransform())->AddComponent<engine::Image>();
    bar->SetType(engine::Image::Type::Filled);
    screen->SetLoadingBar(bar);
    root->SetActive(false);
  }

  /// Frames until the bar's fill first passes `fill`; -1 when it has not after `limit` frames.
  int FramesToPass(float fill, int limit = 200) {
    // The fill is checked after each step, so the result is the number of steps made by this call.
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (bar->FillAmount() > fill) return frame;
    }
    return -1;
  }

  engine::GameObject* root = nullptr;
  LoadingScreen* screen = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(LoadingScreenTest, TheBarEasesTowardTheTargetByFiveTimesTheFrameTime) {
  // A leftover fill, so that the reset to 0 by Show can be seen.
  bar->SetFillAmount(0.6f);
  EXPECT_EQ(screen->Show()->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(bar->FillAmount(), 0.0f);
  screen->SetLoadProgress(1.0f);
  Step();
  EXPECT_NEAR(bar->FillAmount(), 5.0f / 60.0f, 1e-6f);
  // Each frame closes a twelfth of the gap: 1 - (11/12)^n passes 99 % at n = 53.
  EXPECT_EQ(FramesToPass(0.99f) + 1, 53);
  EXPECT_LT(bar->FillAmount(), 1.0f);
}

TEST_F(LoadingScreenTest, ATargetAboveOneIsKeptAndTheBarStopsAtFull) {
  screen->Show();
  screen->SetLoadProgress(3.0f);
  EXPECT_EQ(screen->CurrentLoadingProgress(), 3.0f);
  // The first frame adds 3/12 = 0.25. As the target lies beyond 1, the fill reaches exactly full,
  // where a target of 1 is merely approached.
  EXPECT_GT(FramesToPass(0.999f), 0);
  Step(30);
  EXPECT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(LoadingScreenTest, TheBarFollowsScaledTimeAndRestartsEmptyOnTheNextShow) {
  screen->Show();
  screen->SetLoadProgress(1.0f);
  // With a time scale of 0 the frame time is 0, so thirty frames close none of the gap.
  engine::Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(bar->FillAmount(), 0.0f);
  engine::Time::SetTimeScale(1.0f);
  // Ten frames at normal speed give 1 - (11/12)^10, about 0.58.
  Step(10);
  const float eased = bar->FillAmount();
  EXPECT_GT(eased, 0.5f);

  EXPECT_EQ(screen->Hide()->CurrentState(), PromiseState::Resolved);
  EXPECT_FALSE(root->ActiveSelf());
  Step(10);
  EXPECT_EQ(bar->FillAmount(), eased);  // no easing while hidden
  screen->Show();
  EXPECT_EQ(bar->FillAmount(), 0.0f);
}

TEST_F(LoadingScreenTest, WithoutABarOrAVersionLabelNothingBreaks) {
  bar->SetFillAmount(0.3f);
  // Detaches the bar, so the Show below no longer empties it and 0.3 stays.
  screen->SetLoadingBar(nullptr);
  screen->Show();
  screen->SetLoadProgress(1.0f);
  screen->SetVersion("1.2.3");
  Step(5);
  EXPECT_EQ(bar->FillAmount(), 0.3f);  // not the screen's bar any more

  auto* version =
      engine::GameObject::Create<engine::RectTransform>("Version", root->GetTransform())->AddComponent<engine::Text>();
  screen->SetVersionText(version);
  // Passed again because the label was not attached at the first call.
  screen->SetVersion("1.2.3");
  EXPECT_EQ(version->GetText(), "1.2.3");
}
}  // namespace
