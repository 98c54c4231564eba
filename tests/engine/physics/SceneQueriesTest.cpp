/*
 * Checks the scene's spatial queries (rays, swept shapes and overlaps) against answers worked out
 * by hand or by a simple reference calculation. Tests add colliders to a PhysicsScene, mostly
 * without stepping it, and ask a SceneQueries object built over that scene. A collider that
 * contains the start of a ray, or touches a cast shape at its start, is left out of the result,
 * while an overlap reports it. Lists of ray hits come ordered by distance and overlaps by key. The
 * last test compares many random rays with a brute-force search over the same boxes.
 */
#include "SceneShapes.h"
#include "engine/physics/bullet/SceneQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

class SceneQueriesTest : public ::testing::Test {
 protected:
  // The second vector holds half extents, so {1, 1, 1} makes a box 2 units wide.
  ColliderKey StaticBox(const btVector3& centre, const btVector3& half, int layer = 0, bool trigger = false) {
    return AddStaticBox(scene, centre, half, layer, trigger);
  }

  PhysicsScene scene;
  // Built from the scene, so it must stay declared after it: members are constructed in
  // declaration order and destroyed in reverse.
  SceneQueries queries{scene};
};

TEST_F(SceneQueriesTest, RayStartingInsideAColliderSkipsItAndHitsTheNextOne) {
  ColliderKey around = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey ahead = StaticBox({5, 0, 0}, {1, 1, 1});
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, {}, &hit));
  EXPECT_EQ(hit.collider, ahead);
  // The box ahead is centred on 5 with half extent 1, so its near face is at 4.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x(), -1.0f, 1e-5f);
  EXPECT_NEAR(hit.point.x(), 4.0f, 1e-4f);

  // From outside, the first box is hit first; RaycastAll lists both by distance.
  auto all = queries.RaycastAll({-3, 0, 0}, {2, 0, 0}, 100.0f, {});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, around);
  EXPECT_NEAR(all[0].distance, 2.0f, 1e-4f);
  EXPECT_EQ(all[1].collider, ahead);
  EXPECT_NEAR(all[1].distance, 7.0f, 1e-4f);
  // Too short to reach.
  EXPECT_FALSE(queries.Raycast({-3, 0, 0}, {1, 0, 0}, 1.9f, {}, nullptr));
}

TEST_F(SceneQueriesTest, RaysAgainstSpheresAndCapsulesFromOutsideAndInside) {
  ColliderSettings sphere;
  sphere.shape = ShapeDesc::Sphere(1.0f);
  sphere.pose = At(0, 5, 0);
  ColliderKey sphereKey = scene.AddCollider(sphere);
  ColliderSettings capsule;
  // The height of 3 includes both caps: half of it less the radius, 1.5 - 0.5 = 1, places the cap
  // centres, and the tip is at y = 1.5.
  capsule.shape = ShapeDesc::Capsule(0.5f, 3.0f, 1);  // cap centres at y = ±1 around x = 5
  capsule.pose = At(5, 0, 0);
  ColliderKey capsuleKey = scene.AddCollider(capsule);

  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {0, 1, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, sphereKey);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  // Starting at 5.5 the ray is inside the sphere, which spans 4 to 6, and must not report the far
  // surface on its way out.
  EXPECT_FALSE(queries.Raycast({0, 5.5f, 0}, {0, 1, 0}, 10.0f, {}, nullptr));

  // Side of the cylinder part, then the top cap along the axis.
  ASSERT_TRUE(queries.Raycast({0, 0.5f, 0}, {1, 0, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, capsuleKey);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  ASSERT_TRUE(queries.Raycast({5, 4, 0}, {0, -1, 0}, 10.0f, {}, &hit));
  // From y = 4 down to the tip at 1.5 is 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
  // A start at y = 1.2 lies inside the top cap but above the cylinder part, so the inside test has
  // to cover the caps too.
  EXPECT_FALSE(queries.Raycast({5, 1.2f, 0}, {0, -1, 0}, 10.0f, {}, nullptr));
}

TEST_F(SceneQueriesTest, LayerMaskAndTriggerOptionFilterHits) {
  ColliderKey trigger = StaticBox({2, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  ColliderKey ignored = StaticBox({4, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
  ColliderKey wall = StaticBox({6, 0, 0}, {0.5f, 0.5f, 0.5f}, 8);
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, {}, &hit));
  EXPECT_EQ(hit.collider, trigger) << "triggers are hit unless told otherwise";

  QueryFilter solidOnly;
  // With triggers off, the nearest candidate is the box on layer 2. The default mask drops that as
  // well, leaving the wall; the full mask further down brings the layer 2 box back.
  solidOnly.hitTriggers = false;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, solidOnly, &hit));
  EXPECT_EQ(hit.collider, wall) << "the default mask leaves out layer 2";

  QueryFilter everything;
  everything.layerMask = ~0u;
  everything.hitTriggers = false;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, everything, &hit));
  EXPECT_EQ(hit.collider, ignored);

  QueryFilter onlyLayer8;
  // The mask has one bit per layer, so this one matches the wall and neither of the two boxes in
  // front of it.
  onlyLayer8.layerMask = 1u << 8;
  EXPECT_EQ(queries.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, onlyLayer8).size(), 1u);
}

TEST_F(SceneQueriesTest, MeshIsHitFromItsFrontFaceOnly) {
  auto mesh = std::make_shared<PhysicsMeshData>();
  // One quad in the plane y = 0 whose front faces up: clockwise seen from above in a left-handed frame.
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ColliderSettings settings;
  settings.shape = ShapeDesc::Mesh(mesh, {2, 1, 2}, false);
  ColliderKey key = scene.AddCollider(settings);

  SceneHit hit;
  // At x = 1.5 the ray would miss the unscaled quad, which ends at 1, so this hit also shows that
  // the scale reaches the mesh.
  ASSERT_TRUE(queries.Raycast({1.5f, 3, 0}, {0, -1, 0}, 10.0f, {}, &hit));
  EXPECT_FALSE(queries.Raycast({1.5f, -3, 0}, {0, 1, 0}, 10.0f, {}, nullptr)) << "back face";
  EXPECT_EQ(hit.collider, key);
  EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(queries.Raycast({2.5f, 3, 0}, {0, -1, 0}, 10.0f, {}, nullptr)) << "the scale of 2 ends the quad at 2";
}

TEST_F(SceneQueriesTest, CastIgnoresCollidersItOverlapsAtTheStart) {
  ColliderKey around = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey ahead = StaticBox({5, 0, 0}, {1, 1, 1});
  struct Case {
    const char* name;
    ShapeDesc shape;
    btTransform start;
    float expectedDistance;
  };
  // The box ahead has its face at x = 4, and a cast stops when the shape's leading side gets
  // there: 4 - 0.5 = 3.5 for the sphere, 4 - 0.25 = 3.75 for the box, 4 - 0.3 = 3.7 for the
  // capsule. The flat box has no extent along x and travels the full 4. It covers shapes of zero
  // thickness.
  const Case cases[] = {
      {"sphere", ShapeDesc::Sphere(0.5f), At(0, 0, 0), 3.5f},
      {"box", ShapeDesc::Box({0.25f, 0.25f, 0.25f}), At(0, 0, 0), 3.75f},
      {"flat box", ShapeDesc::Box({0, 0.4f, 0}), At(0, 0, 0), 4.0f},
      {"capsule", SceneQueries::CapsuleBetween({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f),
       SceneQueries::CapsulePose({0, -0.5f, 0}, {0, 0.5f, 0}), 3.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHit hit;
    ASSERT_TRUE(queries.Cast(c.shape, c.start, {1, 0, 0}, 20.0f, {}, &hit));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 2e-3f);
    EXPECT_NEAR(hit.normal.x(), -1.0f, 1e-3f);
    auto all = queries.CastAll(c.shape, c.start, {1, 0, 0}, 20.0f, {});
    // One entry means that the box around the start is missing from the full list too, not just
    // passed over as the closest hit.
    ASSERT_EQ(all.size(), 1u);
  }
  // Started outside, the first box counts.
  SceneHit hit;
  ASSERT_TRUE(queries.Cast(ShapeDesc::Sphere(0.5f), At(-4, 0, 0), {1, 0, 0}, 20.0f, {}, &hit));
  EXPECT_EQ(hit.collider, around);
  // From -4 to the face at -1 is 3, less the radius of 0.5.
  EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
}

// A moving body's broadphase bounds reach past its shape: a cast that starts inside them but clear of the shape still
// hits it, and one that starts inside the shape leaves it out.
TEST_F(SceneQueriesTest, CastLeavesOutOnlyWhatItTouchesAtTheStartOfAMovingBody) {
  scene.SetGravity({0, 0, 0});
  BodySettings moving;
  const BodyKey body = scene.AddBody(moving);
  ColliderSettings onBody;
  onBody.shape = ShapeDesc::Box({1, 1, 1});
  onBody.body = body;
  const ColliderKey box = scene.AddCollider(onBody);
  const ColliderKey ahead = StaticBox({8, 0, 0}, {1, 1, 1});
  scene.SetLinearVelocity(body, {30, 0, 0});
  // One step at 30 units per second moves the body about 0.5, which stretches its broadphase
  // bounds. Its actual position is read back afterwards, so the placements below do not depend on
  // the exact distance.
  scene.Step(1.0f / 60.0f);
  const float x = scene.BodyPose(body).getOrigin().x();
  ASSERT_GT(x, 0.4f);

  const ShapeDesc ball = ShapeDesc::Sphere(0.3f);
  SceneHit hit;
  ASSERT_TRUE(queries.Cast(ball, At(x, 0, 0), {1, 0, 0}, 20.0f, {}, &hit));
  EXPECT_EQ(hit.collider, ahead) << "started inside the moving box";
  // An overlap at the very same place does report the box that the cast left out.
  EXPECT_EQ(queries.Overlap(ball, At(x, 0, 0), {}), (std::vector<ColliderKey>{box}));

  const btTransform beside = At(x + 1.0f + 0.3f + 0.02f, 0, 0);  // 2 cm clear of the box's face
  EXPECT_TRUE(queries.Overlap(ball, beside, {}).empty());
  ASSERT_TRUE(queries.Cast(ball, beside, {-1, 0, 0}, 20.0f, {}, &hit));
  EXPECT_EQ(hit.collider, box);
  // Heading for the box, the ball meets it after the 2 cm gap, even though it began within the
  // larger bounds.
  EXPECT_NEAR(hit.distance, 0.02f, 2e-3f);
  // Heading away, the ball never meets the box, so being near its bounds must not add it to the
  // list.
  const auto all = queries.CastAll(ball, beside, {1, 0, 0}, 20.0f, {});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].collider, ahead);
}

TEST_F(SceneQueriesTest, OverlapFindsTouchingCollidersInKeyOrder) {
  ColliderKey a = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey b = StaticBox({2.2f, 0, 0}, {1, 1, 1}, 0, true);
  StaticBox({10, 0, 0}, {1, 1, 1});
  ColliderKey ignored = StaticBox({1.1f, 2.0f, 0}, {0.2f, 0.2f, 0.2f}, 2);

  // The sphere spans x = 0.8 to 1.4. The first box ends at 1 and the second starts at 1.2, so it
  // touches both.
  auto found = queries.Overlap(ShapeDesc::Sphere(0.3f), At(1.1f, 0, 0), {});
  EXPECT_EQ(found, (std::vector<ColliderKey>{a, b}));
  QueryFilter noTriggers;
  noTriggers.hitTriggers = false;
  EXPECT_EQ(queries.Overlap(ShapeDesc::Sphere(0.3f), At(1.1f, 0, 0), noTriggers), (std::vector<ColliderKey>{a}));

  ShapeDesc capsule = SceneQueries::CapsuleBetween({1.1f, 0, 0}, {1.1f, 2, 0}, 0.2f);
  // Shape and pose come from separate calls and must be given the same two end points, or the
  // capsule would not lie between them.
  btTransform pose = SceneQueries::CapsulePose({1.1f, 0, 0}, {1.1f, 2, 0});
  QueryFilter all;
  all.layerMask = ~0u;
  // The capsule runs up to y = 2, the centre of the small box on layer 2, so that box is found
  // here and missing below solely because of the default mask.
  EXPECT_EQ(queries.Overlap(capsule, pose, all), (std::vector<ColliderKey>{a, b, ignored}));
  EXPECT_EQ(queries.Overlap(capsule, pose, {}), (std::vector<ColliderKey>{a, b}));
  EXPECT_TRUE(queries.Overlap(ShapeDesc::Sphere(0.3f), At(5, 0, 0), {}).empty());
}

TEST_F(SceneQueriesTest, MovedStaticColliderIsFoundWhereItNowIs) {
  ColliderKey box = StaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // No step follows the move, so queries have to see the new pose straight away, and the old place
  // has to be empty.
  scene.SetColliderPose(box, At(0, 10, 0));
  EXPECT_FALSE(queries.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, {}, nullptr));
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({-5, 10, 0}, {1, 0, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, box);
}

/// Distance along the unit ray to the box `centre` ± `half`, when the ray starts outside it and enters within `reach`.
std::optional<float> EntryDistance(const btVector3& o, const btVector3& d, const btVector3& centre,
                                   const btVector3& half, float reach) {
  // Clips the ray against one pair of box faces per axis and keeps the stretch that lies between
  // all three pairs. From (-3, 0, 0) along +x to a box of 1 around the origin, x gives 2 to 4,
  // while y and z run parallel between their faces and change nothing, so the entry is at 2.
  float enter = 0.0f;
  float leave = reach;
  for (int i = 0; i < 3; ++i) {
    const float lo = centre[i] - half[i] - o[i];
    const float hi = centre[i] + half[i] - o[i];
    // Dividing by a component this close to zero would give huge or undefined values. A parallel
    // ray crosses the box only if its start already lies between the two faces.
    if (std::fabs(d[i]) < 1e-6f) {
      if (lo > 0.0f || hi < 0.0f) return std::nullopt;
      continue;
    }
    float t1 = lo / d[i];
    float t2 = hi / d[i];
    // Along a negative direction the far face gives the smaller distance, so the two are put in
    // order before they narrow the stretch.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  // If nothing has raised the entry above zero, the ray starts inside the box or on its face,
  // which the queries leave out as well. A box behind the start has a negative leave and fails the
  // first test.
  if (enter > leave || enter <= 0.0f) return std::nullopt;
  return enter;
}

// Rays find exactly the colliders they cross among many, in both broadphase trees (statics settle into one after a
// few steps, a body stays in the other), whatever the ray's direction, length and sign of its components.
TEST_F(SceneQueriesTest, RaysAmongManyCollidersFindEveryColliderTheyCross) {
  struct Box {
    ColliderKey key;
    btVector3 centre;
    btVector3 half;
  };
  std::vector<Box> boxes;
  for (int x = 0; x < 12; ++x) {
    for (int z = 0; z < 12; ++z) {
      // Centres are 3 apart and half widths at most 1.1, so neighbours in the grid do not overlap.
      // The three height levels let slanting rays pass over some boxes and strike others.
      const btVector3 centre(x * 3.0f - 15.0f, (x + z) % 3 * 1.5f, z * 3.0f - 15.0f);
      const btVector3 half(0.5f + (x % 3) * 0.3f, 0.4f + (z % 2) * 0.5f, 0.6f);
      boxes.push_back({StaticBox(centre, half), centre, half});
    }
  }
  // The body's place is recorded once in the list of boxes, so gravity must not pull it away
  // during the steps.
  scene.SetGravity({0, 0, 0});
  BodySettings moving;
  moving.pose = At(1.5f, 4.0f, 1.5f);
  const BodyKey body = scene.AddBody(moving);
  ColliderSettings onBody;
  onBody.shape = ShapeDesc::Box({1, 1, 1});
  onBody.body = body;
  boxes.push_back({scene.AddCollider(onBody), {1.5f, 4.0f, 1.5f}, {1, 1, 1}});
  for (int i = 0; i < 4; ++i) scene.Step(1.0f / 60.0f);

  // A fixed seed keeps the rays the same from run to run, so a failure can be repeated from the
  // ray number it prints.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
  std::uniform_real_distribution<float> length(0.5f, 30.0f);
  int checked = 0;
  int hitsSeen = 0;
  for (int ray = 0; ray < 400; ++ray) {
    // Heights are squeezed to the range -3 to 7, close to the boxes, so that fewer rays pass
    // without meeting one.
    const btVector3 origin(coordinate(random), coordinate(random) * 0.25f + 2.0f, coordinate(random));
    btVector3 direction(coordinate(random), coordinate(random) * 0.5f, coordinate(random));
    // Half of the rays are parallel to an axis: a quarter point straight down and a quarter run
    // along x, alternately forwards and backwards. These have zero components, where a traversal
    // that divides by the direction is most delicate.
    if (ray % 4 == 0) direction = btVector3(0, -1, 0);  // the racers' ground probes
    if (ray % 4 == 1) direction = btVector3(ray % 8 == 1 ? 1.0f : -1.0f, 0, 0);
    direction.normalize();
    const float reach = ray % 10 == 0 ? std::numeric_limits<float>::infinity() : length(random);

    std::vector<std::pair<float, ColliderKey>> expected;
    bool nearAnEdge = false;
    for (const Box& box : boxes) {
      // For an unlimited ray, 1e4 serves as the reach here; it lies far beyond the boxes, so it
      // cuts off no hit.
      const auto t = EntryDistance(origin, direction, box.centre, box.half, std::min(reach, 1e4f));
      if (t) expected.emplace_back(*t, box.key);
      // Rays that graze a box or end at its face are left out: which side of it they fall is rounding.
      const auto wider = EntryDistance(origin, direction, box.centre, box.half + btVector3(1e-3f, 1e-3f, 1e-3f),
                                       std::min(reach, 1e4f) + 1e-3f);
      // The box is tested again slightly enlarged, with a slightly longer reach. If the two tests
      // disagree, rounding could decide the outcome, and the whole ray is skipped.
      nearAnEdge = nearAnEdge || wider.has_value() != t.has_value();
    }
    if (nearAnEdge) continue;
    // Pairs sort by distance first and then by key, which also settles the order of equal
    // distances.
    std::sort(expected.begin(), expected.end());
    const auto all = queries.RaycastAll(origin, direction, reach, {});
    // This must stop the test on a mismatch, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(all.size(), expected.size()) << "ray " << ray;
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i].collider, expected[i].second) << "ray " << ray << ", hit " << i;
      EXPECT_NEAR(all[i].distance, expected[i].first, 1e-3f) << "ray " << ray << ", hit " << i;
    }
    SceneHit closest;
    ASSERT_EQ(queries.Raycast(origin, direction, reach, {}, &closest), !expected.empty()) << "ray " << ray;
    if (!expected.empty()) {
      EXPECT_EQ(closest.collider, expected.front().second) << "ray " << ray;
    }
    ++checked;
    hitsSeen += static_cast<int>(expected.size());
  }
  // Without these two bounds the test could pass while proving little, if nearly every ray were
  // skipped or hit nothing.
  EXPECT_GT(checked, 300);
  EXPECT_GT(hitsSeen, 60) << "the rays should cross many boxes";
}

}  // namespace
}  // namespace engine
