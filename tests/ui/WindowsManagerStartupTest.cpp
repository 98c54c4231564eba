/*
 * Checks what the window manager builds from the window templates when the application boots: the
 * instances, their canvases and the errors it logs. The first test uses the shared test assets;
 * the others write an assets folder of their own, which must happen before Boot because the
 * manager loads its windows then. Faulty templates are reported and left out while the remaining
 * windows go on working, and a manager without canvases makes its own.
 */
#include "WindowsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
  // The log is empty before Boot, so the total also shows that no window called another hook, such
  // as OnStartShowing, during startup.
  EXPECT_EQ(HookLog::Entries().size(), 9u);  // OnAppInitialized, once per window
  auto* hud = Get<HudPanel>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetTransform()->Parent(), manager->FindCanvas(Corvane::Core::CanvasType::HUD)->RectTransform());
}
}  // namespace

namespace {
class WindowsManagerStartupErrorsTest : public WindowsFixture {
 protected:
  /// An assets folder of its own: the test manager's template and the given window templates.
  void WriteWindows(const std::vector<std::pair<std::string, std::string>>& windows) {
    const std::filesystem::path root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root / "Modules");
    std::filesystem::copy_file(
        std::filesystem::path(LEAPRUN_SOURCE_DIR) / "tests/ui/assets/Modules/WindowsManager.json",
        root / "Modules/WindowsManager.json");
    for (const auto& [path, json] : windows) {
      // Opening a file for writing does not create its folders, so they are made first. The
      // temporary stream closes at the end of its statement, so the template is complete on disk
      // before Boot reads it.
      std::filesystem::create_directories((root / path).parent_path());
      std::ofstream(root / path) << json;
    }
    UseAssets(root);
  }

  // The smallest template used here: one object with one component. Both arguments go into the
  // JSON as they are, so they must not contain quotes or backslashes.
  static std::string PopUp(const std::string& name, const std::string& type) {
    return R"({"$type": "Template", "name": ")" + name + R"(", "rect": {}, "components": [{"type": ")" + type +
           R"("}]})";
  }

  // Counts entries whose level and whole text match, so an expected 1 also fails when a message is
  // logged twice.
  int Logged(LogLevel level, const std::string& text) {
    int count = 0;
    for (const auto& entry : Logs().Entries()) count += entry.level == level && entry.message == text ? 1 : 0;
    return count;
  }
};

TEST_F(WindowsManagerStartupErrorsTest, BadTemplatesAreReportedAndLeftOut) {
  // Two templates of the same class and one whose window throws during initialization. Info must
  // survive both problems.
  WriteWindows({{"Windows/A.json", PopUp("FirstInfo", "InfoPopUp")},
                {"Windows/B.json", PopUp("SecondInfo", "InfoPopUp")},
                {"Windows/C.json", PopUp("Broken", "BrokenPopUp")}});
  ASSERT_NE(Boot(), nullptr);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Ignoring window SecondInfo of type InfoPopUp. Already added! Remove the duplicate from "
                   "Resources/Windows"),
            1);
  EXPECT_EQ(Logged(LogLevel::Error, "Window <b>Broken</b> not initialized! Exception was thrown. Ignoring..."), 1);
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "no layout"));
  ASSERT_NE(Get<InfoPopUp>(), nullptr);
  EXPECT_EQ(Get<InfoPopUp>()->GetGameObject()->Name(), "FirstInfo");  // the first in path order wins

  // Cleared so that the counts below cover only the Show calls and not the startup errors.
  Logs().Clear();
  // Two errors belong to this one call: the lookup finds no window, then the show is given null.
  EXPECT_EQ(manager->Show<BrokenPopUp>(), nullptr);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Error trying to get window of type BrokenPopUp. Not found! Put window prefab with script "
                   "BrokenPopUp attached to it inside Resources/Windows"),
            1);
  EXPECT_EQ(Logged(LogLevel::Error, "Cannot show window! Argument is null"), 1);
  // This folder has no template for MenuScreen either, so there is no window and the call returns
  // null. The extra parentheses keep the comma of the template arguments from splitting the
  // macro's arguments.
  EXPECT_EQ((manager->Show<MenuScreen, bool>()), nullptr);  // no result to wait for
  EXPECT_EQ(Stack(), "");
}

TEST_F(WindowsManagerStartupErrorsTest, WithoutCanvasesTheManagerMakesDefaultOnesThatOutliveTheScene) {
  WriteWindows({{"Windows/Info.json", PopUp("InfoPopUp", "InfoPopUp")}});
  ASSERT_NE(Boot(""), nullptr);
  EXPECT_EQ(Logged(LogLevel::Warning, "Canvas root of type Window not found. Creating default one"), 1);
  Corvane::Windows::RootCanvas* canvas = manager->FindCanvas(Corvane::Core::CanvasType::Window);
  EXPECT_TRUE(canvas->GetGameObject()->IsPersistent());
  EXPECT_EQ(canvas->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(Get<InfoPopUp>()->GetTransform()->Parent(), canvas->RectTransform());
  // Asking again gives the canvas already made, not a second default one.
  EXPECT_EQ(manager->GetRootCanvas(Corvane::Core::CanvasType::Window), canvas);  // made once
  // The default canvas must also do for a complete show, animation included.
  manager->Show<InfoPopUp>();
  Settle();
  EXPECT_EQ(Stack(), "InfoPopUp");
}
}  // namespace
