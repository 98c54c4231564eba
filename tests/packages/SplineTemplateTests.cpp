/*
 * Checks that a spline written as a JSON template keeps its data through loading and cloning. The
 * fixture registers the engine and spline types, writes one template into a scratch assets folder
 * and makes that folder the resource root. The test then loads the template by path, clones it and
 * measures the clone at two placements.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "packages/spline/Spline.h"
#include "packages/spline/SplineTypes.h"
#include "support/EngineFixture.h"

namespace packages::spline {
namespace {

class SplineTemplateFixture : public testing_support::EngineFixture {
 protected:
  SplineTemplateFixture() {
    engine::EngineTypes::Register(registry_);
    RegisterSplineTypes(registry_);
    // The current registry is a pointer to this fixture's member, so the destructor has to
    // withdraw it before the member goes.
    engine::TypeRegistry::SetCurrent(&registry_);
    root_ = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root_ / "Paths");
    std::ofstream(root_ / "Paths" / "Coins.json") << R"({"$type":"Template",
      "transform":{"localPosition":{"x":100,"y":0,"z":0}},
      "components":[{"type":"Spline","fields":{"type":2,"sampleRate":4,"points":[
        {"position":{"x":0,"y":0,"z":0}},{"position":{"x":10,"y":0,"z":0}},{"position":{"x":10,"y":10,"z":0}}]}}]})";
    engine::Resources::SetRoot(root_);
  }
  ~SplineTemplateFixture() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  engine::TypeRegistry registry_;
  std::filesystem::path root_;
};

TEST_F(SplineTemplateFixture, ClonesKeepThePointsAndFollowTheirPlacement) {
  auto coins = engine::Resources::Load<engine::Template>("Paths/Coins");
  ASSERT_TRUE(coins);
  ASSERT_EQ(Logs().Count(engine::LogLevel::Error), 0u) << Logs().Entries().front().message;
  engine::GameObject* clone = engine::Instantiate(*coins);
  Spline* spline = clone->GetComponent<Spline>();
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->Type(), SplineType::Linear);
  EXPECT_EQ(spline->SampleRate(), 4);
  ASSERT_EQ(spline->PointCount(), 3);
  EXPECT_NEAR(spline->CalculateLength(), 20.0f, 1e-4f);
  // Two segments share the percents, so 0.75 is the middle of the second: (10, 5, 0) locally, plus
  // the template's x of 100.
  EXPECT_TRUE(engine::Vector3::Approximately(spline->EvaluatePosition(0.75), {110, 5, 0}, 1e-4f));
  clone->GetTransform()->SetPosition({0, 50, 0});
  EXPECT_TRUE(engine::Vector3::Approximately(spline->EvaluatePosition(0.75), {10, 55, 0}, 1e-4f));
}

}  // namespace
}  // namespace packages::spline
