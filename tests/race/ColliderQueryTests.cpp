/*
 * Checks that the collider-shaped queries in PhysicsExtensions agree with the plain Physics
 * queries given the same world shape. The fixture builds a wall, a roof and a trigger around three
 * probe colliders, and the first test compares the converted world shapes with values worked out
 * by hand. The next three feed those values to the plain queries and compare the answers, so a
 * wrong conversion or a wrongly passed argument shows up as a difference. Default-mask casts skip
 * the probes' layer, while queries with AllLayers include it. The last test needs no scene and
 * covers the vector helpers and the sorting of hits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "race/physics/PhysicsExtensions.h"
#include "support/EngineFixture.h"

namespace race_tests {
namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;
using Triggers = engine::QueryTriggerInteraction;

constexpr int probeLayer = 2;  // left out of the default cast mask, so probes never hit each other

// Compares axis by axis with a small tolerance, because a quarter turn leaves rounding errors
// where exact zeros are expected.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Compares hits index by index, so both queries must return them in the same order. The size check
// comes first and leaves this helper on failure, which keeps plain[i] within range; the calling
// test goes on.
void ExpectSameHits(const std::vector<RaycastHit>& shaped, const std::vector<RaycastHit>& plain, const char* what) {
  ASSERT_EQ(shaped.size(), plain.size()) << what;
  for (size_t i = 0; i < shaped.size(); ++i) {
    EXPECT_EQ(shaped[i].collider, plain[i].collider) << what << " hit " << i;
    EXPECT_NEAR(shaped[i].distance, plain[i].distance, 1e-4f) << what << " hit " << i;
  }
}

// A wall to the right, a roof above and a small trigger, with three probe colliders whose objects are moved,
// rotated and (negatively) scaled. The expected world shapes are worked out by hand below.
class ColliderQueryTest : public testing_support::EngineFixture {
 protected:
  ColliderQueryTest() {
    // The wall's near face is at 10 - 0.5 = 9.5, so a cast to the right travels 9.5 minus the
    // probe's reach in x. It spans y from -10 to 10 and so stands in front of all three probes.
    // The roof's underside is at 9 - 0.5 = 8.5.
    wall = Solid("Wall", {10, 0, 0}, {1, 20, 10});
    Solid("Roof", {0, 9, 0}, {30, 1, 10});
    GameObject* spark = GameObject::Create("Spark");
    // The trigger spans y 3.65 to 3.95. The turned box reaches y 4 and contains it; without the
    // turn the box would end at y 1 and miss it.
    spark->GetTransform()->SetPosition({0, 3.8f, 0});
    auto* sparkSphere = spark->AddComponent<engine::SphereCollider>();
    sparkSphere->SetRadius(0.15f);
    sparkSphere->SetIsTrigger(true);
    trigger = sparkSphere;

    // Box: size 1, centre (0.5, 0, 0), scale (4, -2, 1), turned 90° about z: centre (0, 2, 0), half extents
    // (2, 1, 0.5) in its own axes, so in world x it reaches ±1 and in y from 0 to 4.
    GameObject* boxObject = Probe("BoxProbe", {0, 0, 0}, {4, -2, 1}, Quaternion::Euler(0, 0, 90));
    box = boxObject->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetCenter({0.5f, 0, 0});

    // Sphere: radius 0.5, centre (0, 1, 0), scale (1, -3, 2): centre (0, -3, 0), radius 1.5.
    GameObject* sphereObject = Probe("SphereProbe", {0, 0, 0}, {1, -3, 2}, Quaternion::identity);
    sphere = sphereObject->AddComponent<engine::SphereCollider>();
    // The centre keeps the sign of the scale, 1 * -3 = -3, while the radius takes the largest
    // absolute scale, 0.5 * 3 = 1.5.
    sphere->SetRadius(0.5f);
    sphere->SetCenter({0, 1, 0});

    // Capsule along x: radius 0.5, height 4, scale (1, 2, 1) at (0, -6, 0): radius 1, ends at x = ±1.
    GameObject* capsuleObject = Probe("CapsuleProbe", {0, -6, 0}, {1, 2, 1}, Quaternion::identity);
    capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
    // Direction 0 is the x axis. The height scales with x and stays 4; the radius takes the larger
    // of the y and z scales and becomes 0.5 * 2 = 1. The end points are the centres of the caps, 4
    // / 2 - 1 = 1 from the middle.
    capsule->SetDirection(0);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    // The tests query without running a physics step first, so the new poses are handed to the
    // physics scene here.
    Physics::SyncTransforms();
  }

  // Stays on the default layer, which default-mask casts do hit. The size goes on the collider and
  // the scale stays 1, so it is the world size as given.
  GameObject* Solid(const char* name, const Vector3& position, const Vector3& size) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
  }
  // Returns an object without a collider; the caller adds the shape under test. With no parent,
  // the local scale is also the world scale.
  GameObject* Probe(const char* name, const Vector3& position, const Vector3& scale, const Quaternion& rotation) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(probeLayer);
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetRotation(rotation);
    object->GetTransform()->SetLocalScale(scale);
    return object;
  }

  GameObject* wall = nullptr;
  // Kept as the base type so it can be looked up directly in the collider lists that overlap
  // queries return.
  Collider* trigger = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::SphereCollider* sphere = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
};

TEST_F(ColliderQueryTest, WorldShapesTakePlacementRotationAndAbsoluteScale) {
  Vector3 center, halfExtents;
  Quaternion orientation;
  // The offset 0.5 * 4 = 2 along the box's own x turns into 2 along world y; the half extents stay
  // in the box's own axes.
  PhysicsExtensions::ToWorldSpaceBox(*box, center, halfExtents, orientation);
  ExpectNear(center, {0, 2, 0}, "box centre");
  ExpectNear(halfExtents, {2, 1, 0.5f}, "box half extents");
  // Checked through a turned vector, not by components, since q and -q are the same rotation.
  ExpectNear(orientation * Vector3::right, Vector3::up, "box orientation");

  float radius = 0.0f;
  PhysicsExtensions::ToWorldSpaceSphere(*sphere, center, radius);
  ExpectNear(center, {0, -3, 0}, "sphere centre");
  EXPECT_FLOAT_EQ(radius, 1.5f);

  Vector3 point0, point1;
  // The order of the points matters below: point0 is the end on the +x side, as in the p0 of the
  // capsule queries.
  PhysicsExtensions::ToWorldSpaceCapsule(*capsule, point0, point1, radius);
  ExpectNear(point0, {1, -6, 0}, "capsule point0");
  ExpectNear(point1, {-1, -6, 0}, "capsule point1");
  EXPECT_FLOAT_EQ(radius, 1.0f);

  // Squashed along its axis below its diameter, the capsule is a sphere: both points at its centre.
  capsule->GetTransform()->SetLocalScale({0.2f, 2, 1});
  // The height is now 4 * 0.2 = 0.8, less than the diameter 2. Half of it minus the radius is
  // negative and is held at 0, so the points meet. The radius does not depend on the x scale and
  // stays 1.
  PhysicsExtensions::ToWorldSpaceCapsule(*capsule, point0, point1, radius);
  ExpectNear(point0, {0, -6, 0}, "short capsule point0");
  ExpectNear(point1, {0, -6, 0}, "short capsule point1");
  EXPECT_FLOAT_EQ(radius, 1.0f);
}

TEST_F(ColliderQueryTest, BoxQueriesMatchThePlainQueriesOfTheSameBox) {
  // The hand-worked shape from the fixture, written out again so the plain queries do not depend
  // on the conversion being tested.
  const Vector3 c{0, 2, 0}, h{2, 1, 0.5f};
  const Quaternion q = Quaternion::Euler(0, 0, 90);
  RaycastHit shapedHit, plainHit;
  // 9.5 - 1 = 8.5. Without the turn the box would reach x = 4 and the distance would be 5.5.
  ASSERT_TRUE(PhysicsExtensions::BoxCast(*box, Vector3::right, shapedHit));
  ASSERT_TRUE(Physics::BoxCast(c, h, Vector3::right, plainHit, q));
  EXPECT_EQ(shapedHit.collider->GetGameObject(), wall);
  EXPECT_NEAR(shapedHit.distance, 8.5f, 1e-3f) << "the turned box reaches 1 to the right";
  EXPECT_NEAR(shapedHit.distance, plainHit.distance, 1e-4f);
  // Equality alone would also hold if both hit, so the next line pins the result: 8.0 falls short
  // of the 8.5 to the wall.
  EXPECT_EQ(PhysicsExtensions::BoxCast(*box, Vector3::right, 8.0f), Physics::BoxCast(c, h, Vector3::right, q, 8.0f));
  EXPECT_FALSE(PhysicsExtensions::BoxCast(*box, Vector3::right, 8.0f));

  // The roof's underside at 8.5 is 4.5 above the box's top at 4, well within the 20 allowed.
  ExpectSameHits(PhysicsExtensions::BoxCastAll(*box, Vector3::up, 20.0f),
                 Physics::BoxCastAll(c, h, Vector3::up, q, 20.0f), "box cast all");
  std::array<RaycastHit, 4> shapedBuffer{}, plainBuffer{};
  const int shapedCount = PhysicsExtensions::BoxCastNonAlloc(*box, Vector3::up, shapedBuffer, 20.0f);
  const int plainCount = Physics::BoxCastNonAlloc(c, h, Vector3::up, plainBuffer, q, 20.0f);
  ASSERT_EQ(shapedCount, plainCount);
  // Entries past the returned count were not written by the query, so the loop stops there.
  for (int i = 0; i < shapedCount; ++i) EXPECT_EQ(shapedBuffer[i].collider, plainBuffer[i].collider);

  // AllLayers includes the probes' layer, so the box's own collider can be among the results; the
  // plain query sees it as well.
  const auto overlaps = PhysicsExtensions::OverlapBox(*box, Physics::AllLayers, Triggers::Collide);
  EXPECT_EQ(overlaps, Physics::OverlapBox(c, h, q, Physics::AllLayers, Triggers::Collide));
  EXPECT_NE(std::find(overlaps.begin(), overlaps.end(), trigger), overlaps.end()) << "the turned box reaches y 4";
  // Leaving out the probes' layer: only the trigger is inside the box.
  EXPECT_TRUE(PhysicsExtensions::CheckBox(*box, Physics::DefaultRaycastLayers, Triggers::Collide));
  // With triggers ignored nothing is left inside the box: the wall starts at x = 9.5 and the roof
  // at y = 8.5.
  EXPECT_FALSE(PhysicsExtensions::CheckBox(*box, Physics::DefaultRaycastLayers, Triggers::Ignore));
  EXPECT_EQ(PhysicsExtensions::CheckBox(*box, Physics::DefaultRaycastLayers, Triggers::Collide),
            Physics::CheckBox(c, h, q, Physics::DefaultRaycastLayers, Triggers::Collide));
  // The buffer must have room for all the overlaps, because the returned count is compared with
  // the size of the full list.
  std::array<Collider*, 8> found{};
  EXPECT_EQ(PhysicsExtensions::OverlapBoxNonAlloc(*box, found, Physics::AllLayers, Triggers::Collide),
            static_cast<int>(overlaps.size()));
}

TEST_F(ColliderQueryTest, SphereQueriesMatchThePlainQueriesOfTheSameSphere) {
  const Vector3 c{0, -3, 0};
  const float r = 1.5f;
  RaycastHit shapedHit, plainHit;
  // 9.5 - 1.5 = 8.0.
  ASSERT_TRUE(PhysicsExtensions::SphereCast(*sphere, Vector3::right, shapedHit));
  ASSERT_TRUE(Physics::SphereCast(c, r, Vector3::right, plainHit));
  EXPECT_EQ(shapedHit.collider->GetGameObject(), wall);
  EXPECT_NEAR(shapedHit.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(shapedHit.distance, plainHit.distance, 1e-4f);
  ExpectSameHits(PhysicsExtensions::SphereCastAll(*sphere, Vector3::up, 30.0f),
                 Physics::SphereCastAll(c, r, Vector3::up, 30.0f), "sphere cast all");
  std::array<RaycastHit, 4> buffer{}, plainBuffer{};
  // Just the number of hits is compared here; the contents are covered by the cast-all check
  // above.
  EXPECT_EQ(PhysicsExtensions::SphereCastNonAlloc(*sphere, Vector3::up, buffer, 30.0f),
            Physics::SphereCastNonAlloc(c, r, Vector3::up, plainBuffer, 30.0f));
  // Called without mask or trigger mode, these also check that both sides use matching defaults.
  EXPECT_EQ(PhysicsExtensions::OverlapSphere(*sphere), Physics::OverlapSphere(c, r));
  EXPECT_EQ(PhysicsExtensions::CheckSphere(*sphere), Physics::CheckSphere(c, r));
  std::array<Collider*, 8> found{};
  EXPECT_EQ(PhysicsExtensions::OverlapSphereNonAlloc(*sphere, found),
            static_cast<int>(Physics::OverlapSphere(c, r).size()));
}

TEST_F(ColliderQueryTest, CapsuleQueriesMatchThePlainQueriesOfTheSameCapsule) {
  const Vector3 p0{1, -6, 0}, p1{-1, -6, 0};
  const float r = 1.0f;
  RaycastHit shapedHit, plainHit;
  // The end point at x = 1 plus the radius 1 reaches x = 2, so 9.5 - 2 = 7.5. Standing upright it
  // would reach 1 and travel 8.5.
  ASSERT_TRUE(PhysicsExtensions::CapsuleCast(*capsule, Vector3::right, shapedHit));
  ASSERT_TRUE(Physics::CapsuleCast(p0, p1, r, Vector3::right, plainHit));
  EXPECT_EQ(shapedHit.collider->GetGameObject(), wall);
  EXPECT_NEAR(shapedHit.distance, 7.5f, 1e-3f) << "the capsule lies along x";
  EXPECT_NEAR(shapedHit.distance, plainHit.distance, 1e-4f);
  // The capsule's top is at -6 + 1 = -5, which is 13.5 below the roof.
  ExpectSameHits(PhysicsExtensions::CapsuleCastAll(*capsule, Vector3::up, 30.0f),
                 Physics::CapsuleCastAll(p0, p1, r, Vector3::up, 30.0f), "capsule cast all");
  std::array<RaycastHit, 4> buffer{}, plainBuffer{};
  EXPECT_EQ(PhysicsExtensions::CapsuleCastNonAlloc(*capsule, Vector3::up, buffer, 30.0f),
            Physics::CapsuleCastNonAlloc(p0, p1, r, Vector3::up, plainBuffer, 30.0f));
  EXPECT_EQ(PhysicsExtensions::OverlapCapsule(*capsule, Physics::AllLayers),
            Physics::OverlapCapsule(p0, p1, r, Physics::AllLayers));
  EXPECT_EQ(PhysicsExtensions::CheckCapsule(*capsule), Physics::CheckCapsule(p0, p1, r));
  std::array<Collider*, 8> found{};
  EXPECT_EQ(PhysicsExtensions::OverlapCapsuleNonAlloc(*capsule, found),
            static_cast<int>(Physics::OverlapCapsule(p0, p1, r).size()));
  // Moved next to the wall, the capsule overlaps it.
  const auto moved = PhysicsExtensions::OverlapCapsuleMoved(*capsule, {8.2f, 6, 0}, Physics::AllLayers);
  // The offset is added to both world points, giving x = 9.2 and 7.2 at y = 0. With radius 1 the
  // capsule reaches x = 10.2, past the wall's face at 9.5.
  EXPECT_EQ(moved, Physics::OverlapCapsule(p0 + Vector3(8.2f, 6, 0), p1 + Vector3(8.2f, 6, 0), r, Physics::AllLayers));
  EXPECT_NE(std::find_if(moved.begin(), moved.end(), [&](Collider* c) { return c->GetGameObject() == wall; }),
            moved.end());
}

TEST(ColliderQueryHelpers, AbsMaxAndSortingByDistance) {
  EXPECT_EQ(PhysicsExtensions::AbsVec3({-1, 2, -3}), Vector3(1, 2, 3));
  // The largest signed component: -3 does not count as 3, so a scale that may be negative goes
  // through AbsVec3 first.
  EXPECT_EQ(PhysicsExtensions::MaxVec3({-1, 2, -3}), 2.0f);
  // Smaller distances come first, and equal ones compare as 0.
  EXPECT_EQ(PhysicsExtensions::ascendDistance.Compare(RaycastHit{.distance = 1}, RaycastHit{.distance = 2}), -1);
  EXPECT_EQ(PhysicsExtensions::ascendDistance.Compare(RaycastHit{.distance = 2}, RaycastHit{.distance = 1}), 1);
  EXPECT_EQ(PhysicsExtensions::ascendDistance.Compare(RaycastHit{.distance = 2}, RaycastHit{.distance = 2}), 0);

  // Reduces the hits to their distances, so a whole order can be compared at once.
  auto distances = [](const std::array<RaycastHit, 4>& hits) {
    std::vector<float> d;
    for (const RaycastHit& hit : hits) d.push_back(hit.distance);
    return d;
  };
  // Starts in descending order, so any part that gets sorted changes visibly.
  const std::array<RaycastHit, 4> start{RaycastHit{.distance = 4}, RaycastHit{.distance = 3}, RaycastHit{.distance = 2},
                                        RaycastHit{.distance = 1}};
  struct Case {
    int count;
    std::vector<float> expected;
  };
  // A negative count sorts the whole array, 0 leaves it alone, 2 sorts the first two entries and
  // keeps the rest, and 9 is held to the four that exist.
  for (const Case& c : {Case{-1, {1, 2, 3, 4}}, Case{0, {4, 3, 2, 1}}, Case{2, {3, 4, 2, 1}}, Case{9, {1, 2, 3, 4}}}) {
    // A fresh copy for each case, because the sort works in place.
    std::array<RaycastHit, 4> hits = start;
    PhysicsExtensions::SortClosestToFurthest(hits, c.count);
    EXPECT_EQ(distances(hits), c.expected) << "count " << c.count;
  }
}

}  // namespace
}  // namespace race_tests
