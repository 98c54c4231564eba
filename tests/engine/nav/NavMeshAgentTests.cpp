#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

NavMeshBuildSource Wall(float minX, float minY, float maxX, float maxY) {
  Vector3 center((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
  return NavMeshBuildSource::Box(Matrix4x4::Translate(center), Vector3::zero, {maxX - minX, maxY - minY, 2.0f},
                                 NavMeshArea::NotWalkable);
}

class NavMeshAgentTest : public testing_support::EngineFixture {
 protected:
  NavMeshAgentTest() {
    // The U-shaped course: outer walls around 0..30 x 0..20 and a wall from the left edge to x = 24.
    level_ = GameObject::Create("Level");
    surface_ = level_->AddComponent<NavMeshSurface>();
    surface_->Settings().planeMargin = 0.0f;
    EXPECT_TRUE(surface_->BuildNavMesh(
        {Wall(-1, -1, 31, 0), Wall(-1, 20, 31, 21), Wall(-1, 0, 0, 20), Wall(30, 0, 31, 20), Wall(0, 9, 24, 11)}));
    agent_ = GameObject::Create("Probe", level_->GetTransform())->AddComponent<NavMeshAgent>();
  }

  GameObject* level_ = nullptr;
  NavMeshSurface* surface_ = nullptr;
  NavMeshAgent* agent_ = nullptr;
};

TEST_F(NavMeshAgentTest, AWarpedAgentGetsItsPathOnTheNextFrame) {
  ASSERT_TRUE(agent_->Warp({2, 4, 1}));  // the racer's x and y at depth 1
  EXPECT_TRUE(agent_->IsOnNavMesh());
  EXPECT_TRUE(Vector3::Approximately(agent_->GetTransform()->Position(), {2, 4, 0}, 1e-4f));

  ASSERT_TRUE(agent_->SetDestination({2, 16, 0}));
  EXPECT_TRUE(agent_->PathPending());
  EXPECT_FALSE(agent_->HasPath());
  Step(1);
  EXPECT_FALSE(agent_->PathPending());
  ASSERT_TRUE(agent_->HasPath());
  EXPECT_EQ(agent_->PathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(agent_->Path().Length(), 44.0f);  // around the wall, not the 12 units across it
  EXPECT_FLOAT_EQ(agent_->RemainingDistance(), agent_->Path().Length());

  // A new warp drops the path.
  ASSERT_TRUE(agent_->Warp({20, 4, 1}));
  EXPECT_FALSE(agent_->HasPath());
}

TEST_F(NavMeshAgentTest, RequestsAreRefusedOffTheMesh) {
  EXPECT_FALSE(agent_->Warp({-50, 4, 1}));
  EXPECT_FALSE(agent_->IsOnNavMesh());
  EXPECT_FALSE(agent_->SetDestination({2, 16, 0}));
  EXPECT_FALSE(agent_->PathPending());

  ASSERT_TRUE(agent_->Warp({2, 4, 0}));
  EXPECT_FALSE(agent_->SetDestination({80, 16, 0}));  // the destination lies off the mesh
  agent_->SetEnabled(false);
  EXPECT_FALSE(agent_->SetDestination({2, 16, 0}));
  agent_->SetEnabled(true);
  EXPECT_TRUE(agent_->SetDestination({2, 16, 0}));

  // A racer pressed against a wall is still taken onto the mesh next to it.
  EXPECT_TRUE(agent_->Warp({10, 9.2f, 1}));
}

TEST_F(NavMeshAgentTest, TheMeshGoesWithItsSurface) {
  ASSERT_TRUE(agent_->Warp({2, 4, 0}));
  Object::Destroy(surface_);
  Step(1);
  EXPECT_FALSE(agent_->IsOnNavMesh());
  EXPECT_FALSE(agent_->SetDestination({2, 16, 0}));
  EXPECT_FALSE(agent_->Warp({2, 4, 0}));

  // A mesh given to the agent itself needs no surface.
  agent_->SetNavMesh(NavMesh::Build({Wall(0, 0, 10, 1)}));
  EXPECT_TRUE(agent_->Warp({5, 3, 0}));
  NavMeshPath path;
  EXPECT_TRUE(agent_->CalculatePath({5, -3, 0}, path));
  EXPECT_GT(path.Length(), 6.0f);
}

}  // namespace
}  // namespace engine
