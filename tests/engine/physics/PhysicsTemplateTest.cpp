/*
 * Builds a hinged rope from a JSON template on disk and checks that the values in the file govern
 * the simulation. The fixture registers the types, writes the file and points Resources at its
 * folder; the test then loads it, makes two copies, reads fields back through the components and
 * finally pushes one copy and steps. With two copies, a joint linked to the wrong one shows up,
 * and so does a push that leaks from one to the other.
 */
#include "PhysicsFixture.h"

#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"

#include <filesystem>
#include <fstream>

namespace physics_tests {
namespace {

// A two-segment rope: a kinematic anchor and a hanging segment hinged to it, with every physics field kind.
constexpr const char* ropeTemplate = R"({
  "$type": "Template",
  "children": [
    {"name": "Top", "components": [
      {"type": "Rigidbody", "fields": {"isKinematic": true, "constraints": 8}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 0.2, "y": 2, "z": 0.2}}}]},
    {"name": "Segment", "transform": {"localPosition": {"x": 0, "y": -2, "z": 0}}, "components": [
      {"type": "Rigidbody", "fields": {"mass": 2.5, "drag": 0.1, "useGravity": true, "constraints": 8,
                                       "collisionDetectionMode": 1}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 2, "direction": 1, "center": {"x": 0, "y": 0, "z": 0},
                                             "material": {"dynamicFriction": 0, "bounciness": 0.5, "frictionCombine": 2}}},
      {"type": "HingeJoint", "fields": {"connectedBody": "Top", "anchor": {"x": 0, "y": 1, "z": 0},
                                        "axis": {"x": 0, "y": 0, "z": 1}, "useLimits": true,
                                        "limits": {"min": -30, "max": 30}}}]}
  ]})";

class PhysicsTemplateTest : public PhysicsFixture {
 protected:
  // Types are registered and the registry made current before the test body loads anything. The
  // ofstream is a temporary, so the file is flushed and closed at the end of its statement, before
  // it can be read.
  PhysicsTemplateTest() {
    EngineTypes::Register(registry);
    RegisterPhysicsTypes(registry);
    TypeRegistry::SetCurrent(&registry);
    root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::create_directories(root / "Templates");
    std::ofstream(root / "Templates/Rope.json", std::ios::binary) << ropeTemplate;
    Resources::SetRoot(root);
  }
  // The registry is a member and is destroyed right after this body, so the static pointer to it
  // is cleared here; otherwise it would dangle.
  ~PhysicsTemplateTest() override {
    Resources::ResetForTests();
    TypeRegistry::SetCurrent(nullptr);
  }

  TypeRegistry registry;
  std::filesystem::path root;
};

TEST_F(PhysicsTemplateTest, TemplateFieldsReachTheSimulationAndClonesLinkToTheirOwnParts) {
  auto rope = Resources::Load<Template>("Templates/Rope");
  ASSERT_TRUE(rope);
  GameObject* first = Instantiate(*rope);
  GameObject* second = Instantiate(*rope);
  // Moving the root carries both parts along, so the hinge pivot lands at (10, -2 + 1, 0) = (10,
  // -1, 0), which the loop below relies on.
  second->GetTransform()->SetPosition({10, 0, 0});

  GameObject* segment = second->GetTransform()->Find("Segment")->GetGameObject();
  auto* body = segment->GetComponent<Rigidbody>();
  auto* capsule = segment->GetComponent<CapsuleCollider>();
  auto* hinge = segment->GetComponent<HingeJoint>();
  EXPECT_EQ(body->Mass(), 2.5f);
  // Enums are written in the template as numbers: constraints 8 reads back as FreezePositionZ,
  // detection mode 1 as Continuous and friction combine 2 as Minimum.
  EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionZ);
  EXPECT_EQ(body->GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
  EXPECT_EQ(capsule->Radius(), 0.1f);
  EXPECT_EQ(capsule->SharedMaterial().frictionCombine, PhysicMaterialCombine::Minimum);
  EXPECT_EQ(hinge->Limits().min, -30.0f);
  EXPECT_EQ(hinge->ConnectedBody(), second->GetTransform()->Find("Top")->GetGameObject()->GetComponent<Rigidbody>())
      << "the clone's joint holds the clone's top, not the template's or the first copy's";
  EXPECT_TRUE(second->GetTransform()->Find("Top")->GetGameObject()->GetComponent<BoxCollider>()->IsTrigger());

  // Pushed sideways, each copy's segment swings under its own top, held by the limits.
  body->AddForce({3, 0, 0}, ForceMode::VelocityChange);
  float widest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    // Stepping singly lets the peak angle and the pivot be sampled after each step. The local
    // point (0, 1, 0) is the hinge anchor, so its distance from the pivot measures how far the
    // joint has come apart.
    FixedSteps(1);
    widest = std::max(widest, std::abs(hinge->Angle()));
    ASSERT_LT(Vector3::Distance(segment->GetTransform()->TransformPoint({0, 1, 0}), Vector3(10, -1, 0)), 0.05f);
  }
  // More than 10 degrees shows that the push arrived; the upper bound leaves the 30 degree limit
  // some give yet stays below the free swing.
  EXPECT_GT(widest, 10.0f);
  EXPECT_LT(widest, 40.0f) << "free, the same push swings it out to about 47 degrees";
  Transform* firstSegment = first->GetTransform()->Find("Segment");
  EXPECT_NEAR(firstSegment->Position().x, 0.0f, 1e-3f) << "the other copy hangs still";
  EXPECT_NEAR(firstSegment->Position().y, -2.0f, 0.05f);
}

}  // namespace
}  // namespace physics_tests
