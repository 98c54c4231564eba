#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/math/Vector3.h"
#include "race/racer/Facing.h"
#include "support/EngineFixture.h"

namespace race_tests {
namespace {

using engine::Quaternion;
using engine::Vector3;

class FacingTest : public testing_support::EngineFixture {
 protected:
  /// A child under a turned parent: the case where the local rotation a world rotation needs is worked out.
  engine::Transform* Child(const char* name) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->GetTransform()->SetRotation(Quaternion::Euler(Vector3(10, 35, -20)));
    engine::GameObject* child = engine::GameObject::Create(name);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    engine::GameObject::Create("Grandchild")->GetTransform()->SetParent(child->GetTransform(), false);
    return child->GetTransform();
  }
};

TEST_F(FacingTest, TurnsAsSetRotationDoesAndSkipsATurnToWhereItIs) {
  engine::Transform* turned = Child("Turned");
  engine::Transform* twin = Child("Twin");
  engine::Transform* grandchild = turned->GetChild(0);
  const Quaternion facing = Quaternion::LookRotation(Vector3::Cross(Vector3::right, Vector3::up), Vector3::up);

  EXPECT_TRUE(Facing::TurnTo(*turned, facing));
  twin->SetRotation(facing);
  EXPECT_EQ(turned->LocalRotation(), twin->LocalRotation()) << "the very rotation SetRotation gives";

  const auto changes = turned->ChangeCount();
  const auto grandchildChanges = grandchild->ChangeCount();
  EXPECT_FALSE(Facing::TurnTo(*turned, facing));
  EXPECT_EQ(turned->ChangeCount(), changes) << "a turn to where it is marks nothing changed";
  EXPECT_EQ(grandchild->ChangeCount(), grandchildChanges);

  // The parent turns: the same world rotation now needs another local one.
  turned->Parent()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
  twin->Parent()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
  EXPECT_TRUE(Facing::TurnTo(*turned, facing));
  twin->SetRotation(facing);
  EXPECT_EQ(turned->LocalRotation(), twin->LocalRotation());
  EXPECT_GT(grandchild->ChangeCount(), grandchildChanges);
}

// The aim is LookRotation's answer bit for bit, for a direction asked again and for one that differs in a bit only.
TEST(FacingAimTest, GivesWhatLookRotationGivesForEveryDirectionAsked) {
  Facing::Aim aim;
  const Vector3 directions[] = {Vector3::right,   Vector3::right,       Vector3(-1, 0, 0),      Vector3(-1, 0, 0),
                                Vector3(0, 0, 1), Vector3(-0.0f, 0, 1), Vector3(0.3f, 0.1f, 1), Vector3::right,
                                Vector3(0, 1, 0), Vector3(1e-30f, 1, 0)};
  for (const Vector3& direction : directions) {
    const Quaternion expected = Quaternion::LookRotation(direction);
    EXPECT_TRUE(engine::SameBits(aim.Along(direction), expected))
        << direction.x << " " << direction.y << " " << direction.z;
  }
}

}  // namespace
}  // namespace race_tests
