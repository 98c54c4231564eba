/*
 * Builds a five-segment hinged chain under a kinematic top and checks that it hangs, swings and
 * stays joined. BuildChain fills the segments list, ordered from top to bottom, and each test must
 * call it once before using that list. The tests then advance the simulation with FixedSteps and
 * read the poses back through the segments' transforms.
 */
#include "PhysicsFixture.h"

#include "engine/physics/HingeJoint.h"

#include <algorithm>

namespace physics_tests {
namespace {

class JointChainTest : public PhysicsFixture {
 protected:
  /// Five segments two units long hanging from y = 10, the top one kinematic, each hinged about z to the one above.
  void BuildChain() {
    // Centres land at y = 9, 7, 5, 3 and 1. Each box is 2 high, so neighbours meet end to end, and
    // the anchor at local y = 1 is the joint between them.
    for (int i = 0; i < 5; ++i) {
      GameObject* segment = GameObject::Create("Segment" + std::to_string(i));
      segment->GetTransform()->SetPosition({0, 9.0f - 2.0f * static_cast<float>(i), 0});
      segment->GetTransform()->SetLocalScale({0.2f, 1.0f, 0.2f});
      auto* body = segment->AddComponent<Rigidbody>();
      body->SetIsKinematic(true);
      body->SetConstraints(RigidbodyConstraints::FreezePositionZ);
      auto* box = segment->AddComponent<BoxCollider>();
      box->SetSize({1, 2, 1});
      box->SetIsTrigger(true);
      auto* hinge = segment->AddComponent<HingeJoint>();
      hinge->SetAnchor({0, 1, 0});
      hinge->SetAxis({0, 0, 1});
      if (i > 0) hinge->SetConnectedBody(segments.back());
      segments.push_back(body);
    }
    // Starts at 1, so segment 0 stays kinematic and carries the others.
    for (size_t i = 1; i < segments.size(); ++i) segments[i]->SetIsKinematic(false);
  }

  std::vector<Rigidbody*> segments;
};

TEST_F(JointChainTest, FiveSegmentChainHangsTogetherAndSwingsBack) {
  BuildChain();
  FixedSteps(25);
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_NEAR(segments[i]->GetTransform()->Position().x, 0.0f, 1e-3f) << "hangs straight, segment " << i;
  }
  EXPECT_NEAR(segments.back()->GetTransform()->Position().y, 1.0f, 0.05f);
  auto* lastHinge = segments.back()->GetGameObject()->GetComponent<HingeJoint>();
  EXPECT_NEAR(lastHinge->ConnectedAnchor().y, -1.0f, 1e-3f) << "computed in the upper segment's frame";

  // A velocity change ignores mass, so the lowest segment starts off at 4 units per second.
  segments.back()->AddForce({4, 0, 0}, ForceMode::VelocityChange);
  float maxX = 0.0f, minX = 0.0f, maxAngle = 0.0f;
  for (int step = 0; step < 200; ++step) {
    FixedSteps(1);
    float x = segments.back()->GetTransform()->Position().x;
    maxX = std::max(maxX, x);
    minX = std::min(minX, x);
    maxAngle = std::max(maxAngle, std::abs(lastHinge->Angle()));
    for (size_t i = 1; i < segments.size(); ++i) {
      // The bottom end of the upper segment and the top end of the lower one are the same hinge
      // point, so their distance measures how far the link has been pulled apart.
      Vector3 upper = segments[i - 1]->GetTransform()->TransformPoint({0, -1, 0});
      Vector3 lower = segments[i]->GetTransform()->TransformPoint({0, 1, 0});
      ASSERT_LT(Vector3::Distance(upper, lower), 0.05f) << "link " << i << " at step " << step;
      ASSERT_EQ(segments[i]->GetTransform()->Position().z, 0.0f);
    }
  }
  EXPECT_GT(maxX, 0.5f) << "swung out";
  EXPECT_LT(minX, -0.2f) << "and back past the middle";
  EXPECT_GT(maxAngle, 1.0f);
  EXPECT_EQ(segments.front()->GetTransform()->Position(), Vector3(0, 9, 0)) << "the kinematic top holds";
}

TEST_F(JointChainTest, LinkedSegmentsDoNotCollideWithEachOther) {
  BuildChain();
  // Solid boxes could now push each other where they meet. The log sits on the middle segment,
  // which has a linked neighbour at both ends.
  for (Rigidbody* segment : segments) segment->GetComponent<BoxCollider>()->SetIsTrigger(false);
  auto* log = segments[2]->GetGameObject()->AddComponent<ContactLog>();
  FixedSteps(10);
  EXPECT_TRUE(log->entries.empty());
}

}  // namespace
}  // namespace physics_tests
