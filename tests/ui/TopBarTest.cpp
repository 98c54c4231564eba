#include "WindowsFixture.h"

#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "ui/windows/TopBar.h"

using namespace ui_tests;

namespace {
class TopBarTest : public WindowsFixture {
 protected:
  /// Found once at its home: it moves into the animation containers.
  Corvane::Windows::TopBar* Bar() {
    if (!bar) bar = Find("WindowsManager/Window/SafeArea/TopBar")->GetComponent<Corvane::Windows::TopBar>();
    return bar.Get();
  }
  bool BarVisible() { return Bar()->IsShown() && Bar()->GetComponent<engine::Canvas>()->Enabled(); }
  bool BarAtHome() {
    return Bar()->GetTransform()->Parent() == Find("WindowsManager/Window/SafeArea")->GetTransform() &&
           Bar()->GetTransform()->LocalPosition() == home;
  }
  engine::Vector3 home;
  engine::ObjectRef<Corvane::Windows::TopBar> bar;
};

TEST_F(TopBarTest, TheBarComesAndGoesWithTheFullScreenWindowsThatAskForIt) {
  ASSERT_NE(Boot(), nullptr);
  home = Bar()->GetTransform()->LocalPosition();
  EXPECT_FALSE(BarVisible());

  manager->Show<MenuScreen>();  // asks for the bar: it fades in with the window
  EXPECT_TRUE(BarVisible());
  EXPECT_EQ(Bar()->GetTransform()->Parent()->GetGameObject()->Name(), "showContainer");
  Settle();
  EXPECT_TRUE(BarVisible());
  EXPECT_TRUE(BarAtHome());

  manager->Show<ShopScreen>();  // does not: it fades out with the covered window
  EXPECT_EQ(Bar()->GetTransform()->Parent()->GetGameObject()->Name(), "hideContainer");
  Settle();
  EXPECT_FALSE(BarVisible());
  EXPECT_TRUE(BarAtHome());

  manager->HideTopFullScreenWindow();  // Menu again
  Settle();
  EXPECT_TRUE(BarVisible());

  manager->Show<InfoPopUp>();  // a pop-up leaves the bar alone
  Settle();
  EXPECT_TRUE(BarVisible());

  manager->HideAll();  // nothing left on the screen: the bar goes too
  Settle();
  EXPECT_FALSE(BarVisible());
  EXPECT_TRUE(BarAtHome());

  manager->Show<GameScreen>();
  Settle();
  ASSERT_TRUE(BarVisible());
  manager->Hide<GameScreen>();  // the last full-screen window
  Settle();
  EXPECT_FALSE(BarVisible());
}

TEST_F(TopBarTest, SettingTheSameValueShowsOrHidesAgain) {
  ASSERT_NE(Boot(), nullptr);
  manager->SetTopBarShown(true);
  EXPECT_TRUE(BarVisible());
  Bar()->GetComponent<engine::Canvas>()->SetEnabled(false);
  manager->SetTopBarShown(true);
  EXPECT_TRUE(BarVisible());
  manager->SetTopBarShown(false);
  EXPECT_FALSE(BarVisible());
}
}  // namespace
