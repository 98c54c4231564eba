#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/common/GameTypes.h"
#include "engine/assets/AssetAudit.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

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

}  // namespace
