/*
 * Loads a level template from JSON and follows its field values into the instantiated components,
 * up to their effect on an agent's warps. The fixture registers the types, writes the file under
 * the platform's data path and makes that folder the resource root. The test then loads,
 * instantiates, builds the mesh and warps, in that order.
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
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class NavTemplateTest : public testing_support::EngineFixture {
 protected:
  NavTemplateTest() {
    EngineTypes::Register(registry_);
    RegisterNavTypes(registry_);
    TypeRegistry::SetCurrent(&registry_);
    root_ = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root_ / "Levels");
    std::ofstream(root_ / "Levels" / "Plane.json") << R"({"$type":"Template",
      "components":[{"type":"NavMeshSurface","fields":{"settings":{"agentRadius":1.5,"planeDepth":1}}}],
      "children":[{"name":"Probe","components":[{"type":"NavMeshAgent","fields":{"sampleDistance":0.25}}]}]})";
    Resources::SetRoot(root_);
  }
  // The current registry is a pointer to a member of this fixture, so it is cleared before that
  // member is destroyed.
  ~NavTemplateTest() override {
    Resources::ResetForTests();
    TypeRegistry::SetCurrent(nullptr);
  }

  TypeRegistry registry_;
  std::filesystem::path root_;
};

TEST_F(NavTemplateTest, ALevelTemplateCarriesTheSurfaceSettingsAndItsProbe) {
  auto plane = Resources::Load<Template>("Levels/Plane");
  ASSERT_TRUE(plane);
  // The message is built only when the check fails, so front() is not called on an empty log.
  ASSERT_EQ(Logs().Count(LogLevel::Error), 0u) << Logs().Entries().front().message;
  GameObject* level = Instantiate(*plane);
  auto* surface = level->GetComponent<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_FLOAT_EQ(surface->Settings().agentRadius, 1.5f);
  EXPECT_FLOAT_EQ(surface->Settings().cellSize, 0.2f);  // not in the file: the default stays

  // The block ends at x = 5 and the clearance of 1.5 moves the mesh edge to 6.5. A start at 5.8 is
  // 0.7 short of it, more than the reach of 0.25.
  NavMeshBuildSource block =
      NavMeshBuildSource::Box(Matrix4x4::identity, Vector3::zero, {10, 10, 1}, NavMeshArea::NotWalkable);
  ASSERT_TRUE(surface->BuildNavMesh({block}));
  auto* agent = level->GetTransform()->Find("Probe")->GetGameObject()->GetComponent<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->SampleDistance(), 0.25f);
  EXPECT_FALSE(agent->Warp({5.8f, 0, 0}));  // inside the 1.5 clearance, beyond the agent's small reach
  EXPECT_TRUE(agent->Warp({7, 0, 0}));
  EXPECT_FLOAT_EQ(agent->GetTransform()->Position().z, 1.0f);
}

}  // namespace
}  // namespace engine
