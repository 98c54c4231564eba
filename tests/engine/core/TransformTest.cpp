#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

class TransformTest : public testing_support::EngineFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, ChildWorldValuesComposeWithTheParents) {
  Transform* parent = GameObject::Create("parent")->GetTransform();
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Quaternion::Euler(0, 90, 0));  // local +z now points along world +x
  parent->SetLocalScale({2, 2, 2});
  Transform* child = GameObject::Create("child", parent)->GetTransform();
  child->SetLocalPosition({0, 0, 1});

  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->Forward(), {1, 0, 0});
  ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
  ExpectNear(child->LossyScale(), {2, 2, 2});

  parent->SetPosition({0, 5, 0});  // moving the parent moves the cached child
  ExpectNear(child->Position(), {2, 5, 0});
  EXPECT_TRUE(child->HasChanged());
}

// The world-to-local matrix is kept between changes; every kind of change above or at the transform must renew it.
TEST_F(TransformTest, InverseFollowsEveryChangeAboveOrAtTheTransform) {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* parent = GameObject::Create("parent", root)->GetTransform();
  Transform* child = GameObject::Create("child", parent)->GetTransform();
  Transform* other = GameObject::Create("other")->GetTransform();
  other->SetPosition({0, -100, 0});
  const Vector3 point{3, 4, 5};
  ExpectNear(child->InverseTransformPoint(point), point);

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the root moves",
       [&] {
         root->SetPosition({10, 0, 0});
       }},
      {"the parent turns", [&] { parent->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"the child scales",
       [&] {
         child->SetLocalScale({2, 2, 2});
       }},
      {"the child moves in world space",
       [&] {
         child->SetPosition({1, 1, 1});
       }},
      {"the child changes parent", [&] { child->SetParent(other, false); }},
      {"the new parent moves",
       [&] {
         other->SetPosition({0, 7, 0});
       }},
  };
  for (const Step& step : steps) {
    step.change();
    const Vector3 local = child->InverseTransformPoint(point);
    ExpectNear(child->TransformPoint(local), point);
    ExpectNear(child->InverseTransformVector(child->TransformVector({1, 2, 3})), {1, 2, 3});
    if (HasFailure()) FAIL() << "after " << step.what;
  }
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
  Transform* parent = GameObject::Create("parent")->GetTransform();
  parent->SetPosition({0, 0, 10});
  Transform* a = GameObject::Create("a")->GetTransform();
  Transform* b = GameObject::Create("b")->GetTransform();
  a->SetPosition({1, 2, 3});
  b->SetPosition({1, 2, 3});

  a->SetParent(parent, true);
  b->SetParent(parent, false);
  ExpectNear(a->Position(), {1, 2, 3});
  ExpectNear(a->LocalPosition(), {1, 2, -7});
  ExpectNear(b->Position(), {1, 2, 13});
  EXPECT_EQ(parent->ChildCount(), 2);
  EXPECT_EQ(parent->Find("b"), b);
}

TEST_F(TransformTest, RefusesCyclesAndKeepsTheHierarchy) {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* child = GameObject::Create("child", root)->GetTransform();
  Transform* grandchild = GameObject::Create("grandchild", child)->GetTransform();
  root->SetParent(grandchild);
  root->SetParent(root);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(root->Find("child/grandchild"), grandchild);
  EXPECT_EQ(root->Find("child/missing"), nullptr);
  EXPECT_TRUE(Logs().Contains("child of itself"));
}

TEST_F(TransformTest, SiblingOrder) {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* first = GameObject::Create("first", root)->GetTransform();
  Transform* second = GameObject::Create("second", root)->GetTransform();
  Transform* third = GameObject::Create("third", root)->GetTransform();
  first->SetAsLastSibling();
  EXPECT_EQ(root->GetChild(0), second);
  EXPECT_EQ(root->GetChild(2), first);
  third->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), third);
  EXPECT_EQ(first->GetSiblingIndex(), 2);
  EXPECT_EQ(root->GetChild(3), nullptr);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  Transform* t = GameObject::Create("t")->GetTransform();
  t->SetEulerAngles({-30, 370, 45});
  ExpectNear(t->EulerAngles(), {330, 10, 45});
  t->Rotate({0, 90, 0}, engine::Space::World);
  ExpectNear(t->EulerAngles(), {330, 100, 45});
}

}  // namespace
