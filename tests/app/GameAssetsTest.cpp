#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/common/GameTypes.h"
#include "engine/assets/AssetAudit.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowsManager.h"

namespace {

// With the game's full registry every shipped asset must load and every template instantiate: no file may name a
// class the game does not have.
class GameAssetsTest : public testing_support::EngineFixture {
 protected:
  GameAssetsTest() {
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  }
  ~GameAssetsTest() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }
  engine::TypeRegistry registry;
};

TEST_F(GameAssetsTest, EveryShippedAssetLoadsWithTheFullRegistry) {
  const engine::AssetAudit::Report report = engine::AssetAudit::CheckAll(false);
  std::ostringstream errors;
  for (const std::string& error : report.errors) errors << "\n  " << error;
  EXPECT_TRUE(report.errors.empty()) << report.errors.size() << " broken assets:" << errors.str();
  EXPECT_GT(report.templates, 0);
  std::cout << "[ assets ] " << report.templates << " templates, " << report.dataAssets << " data assets, "
            << report.jsonFiles << " JSON files, " << report.xmlFiles << " XML files checked\n";
}

// The game's window manager, made from its shipped template, takes every shipped window template: each one a window
// of its own class, and nothing logged as an error or a warning on the way.
TEST_F(GameAssetsTest, TheWindowManagerTakesEveryShippedWindowWithoutAComplaint) {
  const auto managerTemplate = engine::Resources::LoadChecked<engine::Template>("Modules/WindowsManager");
  auto* manager = engine::Instantiate(*managerTemplate)->GetComponent<Corvane::Windows::WindowsManager>();
  ASSERT_NE(manager, nullptr);
  Logs().Clear();
  manager->Init();  // without an application the manager reads the resources folder itself
  std::ostringstream complaints;
  for (const engine::LogEntry& entry : Logs().Entries()) {
    if (entry.level != engine::LogLevel::Info) complaints << "\n  " << entry.message;
  }
  EXPECT_TRUE(complaints.str().empty()) << complaints.str();

  int windows = 0;
  for (const auto& windowTemplate : engine::Resources::LoadAll<engine::Template>("Windows")) {
    const auto* window = windowTemplate->Root()->GetComponent<Corvane::Windows::Window>();
    if (window == nullptr) continue;
    ++windows;
    EXPECT_NE(manager->GetWindow(std::type_index(typeid(*window))), nullptr) << windowTemplate->Path();
  }
  std::cout << "[ windows ] " << windows << " window templates\n";
}

}  // namespace
