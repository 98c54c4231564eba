#include "WindowsFixture.h"

#include <gtest/gtest.h>

using engine::LogLevel;
using namespace ui_tests;

namespace {
class WindowsManagerStartupTest : public WindowsFixture {};

TEST_F(WindowsManagerStartupTest, MakesOneHiddenInstancePerWindowClassOnItsCanvas) {
  ASSERT_NE(Boot(), nullptr);
  EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 0u);
  EXPECT_EQ(Stack(), "");
  EXPECT_EQ(ShownSet(), "");

  auto* menu = Get<MenuScreen>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetGameObject()->Name(), "MenuScreen");
  EXPECT_FALSE(menu->GetGameObject()->ActiveSelf());
  EXPECT_EQ(menu->GetTransform()->Parent(), manager->FindCanvas(Corvane::Core::CanvasType::Window)->RectTransform());
  auto* hud = Get<HudPanel>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetTransform()->Parent(), manager->FindCanvas(Corvane::Core::CanvasType::HUD)->RectTransform());
}
}  // namespace
