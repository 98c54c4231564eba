#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/assets/AssetAudit.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

// Every asset under the source tree's assets folder loads; every template also instantiates.
class ShippedAssetsTest : public testing_support::EngineFixture {
 protected:
  ShippedAssetsTest() {
    engine::EngineTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  }
  ~ShippedAssetsTest() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }
  engine::TypeRegistry registry;
};

TEST_F(ShippedAssetsTest, EveryShippedAssetLoads) {
  const engine::AssetAudit::Report report = engine::AssetAudit::CheckAll();
  std::ostringstream errors;
  for (const std::string& error : report.errors) errors << "\n  " << error;
  EXPECT_TRUE(report.errors.empty()) << report.errors.size() << " broken assets:" << errors.str();
  std::cout << "[ assets ] " << report.templates << " templates, " << report.dataAssets << " data assets, "
            << report.jsonFiles << " JSON files, " << report.xmlFiles << " XML files, " << report.textures
            << " textures, " << report.texts << " text files\n";
}

}  // namespace
