#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetAudit.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "support/EngineFixture.h"

namespace {

// Every asset under the source tree's assets folder loads; every template also instantiates. This engine-level run
// knows the engine's classes only: files naming classes of the layers above are listed as skipped here and checked
// by the run with the program's full registry.
class ShippedAssetsTest : public testing_support::EngineFixture {
 protected:
  ShippedAssetsTest() {
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavTypes(registry);
    engine::RegisterAnimTypes(registry);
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
  const engine::AssetAudit::Report report = engine::AssetAudit::CheckAll(true);
  std::ostringstream errors;
  for (const std::string& error : report.errors) errors << "\n  " << error;
  EXPECT_TRUE(report.errors.empty()) << report.errors.size() << " broken assets:" << errors.str();
  std::cout << "[ assets ] " << report.templates << " templates, " << report.dataAssets << " data assets, "
            << report.jsonFiles << " JSON files, " << report.xmlFiles << " XML files, " << report.textures
            << " textures, " << report.texts << " text files; " << report.skipped.size()
            << " left to the full registry\n";
  for (const std::string& skipped : report.skipped) std::cout << "[ assets ]   " << skipped << "\n";
}

}  // namespace
