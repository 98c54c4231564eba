#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/SameBits.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Matrix4x4;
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

/// World values worked out from the local ones with nothing kept: what the cached ones must equal bit for bit.
Matrix4x4 FreshWorld(const Transform* t) {
  const Matrix4x4 local = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
  return t->Parent() ? FreshWorld(t->Parent()) * local : local;
}

Quaternion FreshRotation(const Transform* t) {
  return t->Parent() ? FreshRotation(t->Parent()) * t->LocalRotation() : t->LocalRotation();
}

// World values are kept between reads and a change walks only the part of the hierarchy read since the last one.
// Changes of every kind at every level, with reads of some transforms between them and none of others, must leave
// every read value with the very bits a fresh computation gives, and every change count moved exactly when a change
// at or above its transform came since it was last read.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAtOrAboveBitForBit) {
  std::map<std::string, Transform*> t;
  auto make = [&](const char* name, Transform* parent) { t[name] = GameObject::Create(name, parent)->GetTransform(); };
  make("root", nullptr);
  make("parent", t["root"]);
  make("child", t["parent"]);
  make("grandchild", t["child"]);
  make("sibling", t["root"]);
  make("nephew", t["sibling"]);
  make("other", nullptr);
  const std::array<std::string, 7> names = {"root", "parent", "child", "grandchild", "sibling", "nephew", "other"};

  std::map<Transform*, std::uint64_t> seenCount;
  std::map<Transform*, bool> changedSince;
  auto noteChanged = [&](Transform* changed) {
    for (const std::string& name : names) {
      if (t[name]->IsChildOf(changed)) changedSince[t[name]] = true;
    }
  };
  // Reads some of a transform's world values: each kind of read must bring back what the changes since asked for.
  enum Read : unsigned { kMatrix = 1, kRotation = 2, kScale = 4, kCount = 8, kAll = 15 };
  auto read = [&](const std::string& name, const std::string& after, unsigned what) {
    Transform* x = t[name];
    const Matrix4x4 world = FreshWorld(x);
    if (what & kMatrix) {
      EXPECT_TRUE(engine::SameBits(x->LocalToWorldMatrix(), world)) << name << " after " << after;
      EXPECT_TRUE(engine::SameBits(x->WorldToLocalMatrix(), world.Inverse())) << name << " after " << after;
    }
    if (what & kRotation) {
      EXPECT_TRUE(engine::SameBits(x->Rotation(), FreshRotation(x))) << name << " after " << after;
    }
    if (what & kScale) {
      EXPECT_TRUE(engine::SameBits(x->LossyScale(), world.LossyScale())) << name << " after " << after;
    }
    if (!(what & kCount)) return;
    const std::uint64_t count = x->ChangeCount();
    if (!seenCount.contains(x)) {
      // the first read: nothing to compare with
    } else if (changedSince[x]) {
      EXPECT_GT(count, seenCount[x]) << name << " after " << after;
    } else {
      EXPECT_EQ(count, seenCount[x]) << name << " after " << after;
    }
    seenCount[x] = count;
    changedSince[x] = false;
  };
  for (const std::string& name : names) read(name, "start", kAll);

  struct Change {
    const char* what;
    std::function<void(Transform&, float)> apply;
  };
  const Change changes[] = {
      {"moved",
       [](Transform& x, float v) {
         x.SetPosition({v, 2 * v - 1, 0.5f - v});
       }},
      {"moved locally",
       [](Transform& x, float v) {
         x.SetLocalPosition({-v, v, 3.0f});
       }},
      {"turned", [](Transform& x, float v) { x.SetRotation(Quaternion::Euler(10 * v, 25 * v, -7 * v)); }},
      {"turned locally", [](Transform& x, float v) { x.SetLocalRotation(Quaternion::Euler(0, 40 * v, 5)); }},
      {"rescaled",
       [](Transform& x, float v) {
         x.SetLocalScale({1 + v, 0.5f + v, 2.0f});
       }},
      {"moved and turned",
       [](Transform& x, float v) {
         x.SetPositionAndRotation({v, 0, v}, Quaternion::Euler(v * 30, 0, 0));
       }},
  };
  const char* parents[] = {"root", "sibling", "other", "parent"};

  std::uint32_t random = 12345;
  auto next = [&](std::uint32_t below) {
    random = random * 1664525u + 1013904223u;
    return (random >> 8) % below;
  };
  for (int step = 0; step < 300; ++step) {
    std::string after;
    const std::string& name = names[next(static_cast<std::uint32_t>(names.size()))];
    Transform* target = t[name];
    if (next(6) == 0 && (name == "child" || name == "nephew")) {
      Transform* parent = t[parents[next(4)]];
      if (parent == target->Parent()) continue;
      const bool stays = next(2) == 0;
      target->SetParent(parent, stays);
      after = name + " moved under " + parent->Name() + (stays ? " keeping its world pose" : "");
    } else {
      const Change& change = changes[next(std::size(changes))];
      change.apply(*target, static_cast<float>(next(1000)) / 250.0f - 2.0f);
      after = name + " " + change.what + " (step " + std::to_string(step) + ")";
    }
    noteChanged(target);
    for (const std::string& reader : names) {
      if (next(3) == 0) read(reader, after, 1 + next(kAll));
    }
    if (HasFailure()) FAIL() << "stopped after " << after;
  }
  for (const std::string& name : names) read(name, "the last step", kAll);
}

/// A transform that counts the changes it is told of.
class HearingTransform : public Transform {
 public:
  HearingTransform() : Transform(HearsChanges{}) {}
  int heard = 0;

 protected:
  void OnTransformChanged() override { ++heard; }
};

// Changes above that nothing reads are not walked again, but a transform that hears changes hears every one of them,
// also after joining a hierarchy that nothing has read since it last changed.
TEST_F(TransformTest, ATransformThatHearsChangesHearsEveryChangeAbove) {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* parent = GameObject::Create("parent", root)->GetTransform();
  GameObject::Create("quiet", parent);
  root->SetPosition({1, 0, 0});  // nothing below is read after this
  auto* hearing =
      static_cast<HearingTransform*>(GameObject::Create<HearingTransform>("hearing", parent)->GetTransform());
  hearing->heard = 0;
  root->SetPosition({2, 0, 0});
  root->SetLocalScale({2, 2, 2});
  parent->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(hearing->heard, 3);
}

// A change seen by nothing below still reaches a transform whose reader cleared its changed flag.
TEST_F(TransformTest, AClearedChangedFlagIsSetAgainByAChangeAbove) {
  Transform* root = GameObject::Create("root")->GetTransform();
  Transform* child = GameObject::Create("child", root)->GetTransform();
  Transform* grandchild = GameObject::Create("grandchild", child)->GetTransform();
  root->SetPosition({1, 0, 0});
  root->SetPosition({2, 0, 0});  // nothing below was read in between
  grandchild->SetHasChanged(false);
  EXPECT_FALSE(grandchild->HasChanged());
  root->SetLocalScale({2, 2, 2});
  EXPECT_TRUE(grandchild->HasChanged());
  EXPECT_TRUE(child->HasChanged());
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
