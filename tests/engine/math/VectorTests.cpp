/*
 * Pins down how the two, three and four component vectors behave where float code easily goes
 * wrong: lengths near zero, angles of equal or zero vectors, steps past a target and indices out
 * of range. Results that must be exact are compared with ==, which also tells zero from a merely
 * small value; VectorNear is used where rounding is expected. The velocity passed to SmoothDamp is
 * state that a call reads and writes back, so it is reset between cases.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathTestHelpers.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using test::VectorNear;

TEST(Vector, EqualityIsExactAndApproximatelyIsTolerant) {
  const Vector3 a{1.0f, 2.0f, 3.0f};
  // The last component is a few float steps above 3, so == tells the two apart while the default
  // tolerance does not.
  const Vector3 b{1.0f, 2.0f, 3.000001f};
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(Vector3::Approximately(a, b));
  EXPECT_FALSE(Vector3::Approximately(a, {1.0f, 2.0f, 3.001f}));
  EXPECT_TRUE(Vector3::Approximately(a, {1.0f, 2.0f, 3.001f}, 0.01f));
  EXPECT_TRUE(Vector2::Approximately({1.0f, 1.0f}, {1.0f, 1.000001f}));
}

TEST(Vector, NormalizedGivesZeroForTinyVectors) {
  // The length below which a vector counts as zero lies between these two inputs: 1e-6 gives the
  // zero vector, 1e-4 is still scaled to length 1.
  EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).Normalized(), Vector3::zero);
  EXPECT_EQ(Vector3(1e-4f, 0.0f, 0.0f).Normalized(), Vector3::right);
  EXPECT_EQ(Vector2(0.0f, 1e-6f).Normalized(), Vector2::zero);
  EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 1e-6f).Normalized(), Vector4::zero);
  Vector3 v{3.0f, 0.0f, 4.0f};
  v.Normalize();
  EXPECT_TRUE(VectorNear(v, {0.6f, 0.0f, 0.8f}, 1e-6f));
  EXPECT_FLOAT_EQ(Vector3(3.0f, 0.0f, 4.0f).Magnitude(), 5.0f);
}

TEST(Vector, ConversionsBetweenSizesDropOrZeroComponents) {
  const Vector3 v3 = Vector2{1.0f, 2.0f};
  EXPECT_EQ(v3, Vector3(1.0f, 2.0f, 0.0f));
  const Vector2 v2 = Vector3{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(v2, Vector2(1.0f, 2.0f));
  const Vector4 v4 = Vector3{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(v4, Vector4(1.0f, 2.0f, 3.0f, 0.0f));
  EXPECT_EQ(static_cast<Vector3>(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), Vector3(1.0f, 2.0f, 3.0f));
}

TEST(Vector, IndexingReachesEachComponentAndRejectsOthers) {
  Vector3 v{1.0f, 2.0f, 3.0f};
  v[2] = 9.0f;
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_EQ(static_cast<const Vector3&>(v)[1], 2.0f);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_THROW(v[-1], std::out_of_range);
  Vector4 w;
  EXPECT_THROW(w[4], std::out_of_range);
}

TEST(Vector, AnglesAreUnsignedOrSignedByTheAxis) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right, Vector3::left), 180.0f);
  // A zero vector has no direction, so the result is defined as 0 instead of coming from a
  // division by zero.
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
  EXPECT_EQ(Vector3::Angle({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}), 0.0f);  // no NaN from acos(1 + eps)
  // Left-handed: a positive turn about up takes forward to right.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f);
  // In the plane a positive angle runs counter-clockwise, from right to up.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
}

TEST(Vector, ProjectionsHandleZeroNormals) {
  const Vector3 v{2.0f, 3.0f, 4.0f};
  // The normal need not have length 1: the dot product 15 over the squared length 25 gives 0.6,
  // and 0.6 times 5 is 3.
  EXPECT_EQ(Vector3::Project(v, {0.0f, 5.0f, 0.0f}), Vector3(0.0f, 3.0f, 0.0f));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(v, {0.0f, 2.0f, 0.0f}), Vector3(2.0f, 0.0f, 4.0f));
  // With a zero normal there is nothing to remove, so the vector comes back whole, whereas Project
  // returns zero.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
  EXPECT_EQ(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up), Vector3(1.0f, 1.0f, 0.0f));
  EXPECT_EQ(Vector2::Reflect({1.0f, -1.0f}, Vector2::up), Vector2(1.0f, 1.0f));
}

TEST(Vector, StepsAndInterpolationsStopAtTheirEnds) {
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, {10.0f, 0.0f, 0.0f}, 1.5f), Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, {10.0f, 0.0f, 0.0f}, 1.5f), Vector3(15.0f, 0.0f, 0.0f));
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {10.0f, 0.0f, 0.0f}, 3.0f), Vector3(3.0f, 0.0f, 0.0f));
  // The target is nearer than the step, so the result is the target itself and not 3.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {1.0f, 0.0f, 0.0f}, 3.0f), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {0.0f, 1.0f}, 5.0f), Vector2(0.0f, 1.0f));
  EXPECT_TRUE(VectorNear(Vector3::ClampMagnitude({30.0f, 0.0f, 40.0f}, 5.0f), {3.0f, 0.0f, 4.0f}, 1e-5f));
  EXPECT_EQ(Vector3::ClampMagnitude({1.0f, 0.0f, 0.0f}, 5.0f), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(Vector3::Scale({1.0f, 2.0f, 3.0f}, {2.0f, 3.0f, 4.0f}), Vector3(2.0f, 6.0f, 12.0f));
  EXPECT_EQ(Vector3::Min({1.0f, 5.0f, 3.0f}, {2.0f, 4.0f, 3.0f}), Vector3(1.0f, 4.0f, 3.0f));
}

TEST(Vector, SlerpTurnsTheDirectionAndLerpsTheLength) {
  EXPECT_TRUE(
      VectorNear(Vector3::Slerp(Vector3::right, Vector3::forward, 0.5f), {0.70710678f, 0.0f, 0.70710678f}, 1e-5f));
  // The lengths 1 and 3 average to 2 while the direction turns by half of the 90 degrees. A plain
  // Lerp would give (0.5, 0, 1.5), about 72 degrees from right.
  const Vector3 halfway = Vector3::Slerp(Vector3::right, Vector3::forward * 3.0f, 0.5f);
  EXPECT_NEAR(halfway.Magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(halfway, Vector3::right), 45.0f, 1e-3f);
  // Opposite directions still turn, through some perpendicular.
  const Vector3 turned = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  EXPECT_NEAR(turned.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(turned, Vector3::right), 0.0f, 1e-5f);
  EXPECT_TRUE(VectorNear(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward, 1e-6f));
}

TEST(Vector, SmoothDampLimitsSpeedAndNeverPassesTheTarget) {
  // Same closed form as the scalar version, along the line to the target.
  Vector3 velocity;
  const Vector3 next = Vector3::SmoothDamp(Vector3::zero, {10.0f, 0.0f, 0.0f}, velocity, 1.0f, Mathf::Infinity, 0.1f);
  EXPECT_TRUE(VectorNear(next, {0.17263406f, 0.0f, 0.0f}, 1e-5f));
  EXPECT_TRUE(VectorNear(velocity, {3.27578865f, 0.0f, 0.0f}, 1e-5f));

  velocity = Vector3::zero;
  // A top speed of 2 over a smoothing time of 1 limits the distance taken into account to 2, a
  // fifth of the 10 above, so the step is a fifth as well: 0.17263406 / 5 = 0.03452681.
  const Vector3 limited = Vector3::SmoothDamp(Vector3::zero, {0.0f, 0.0f, 10.0f}, velocity, 1.0f, 2.0f, 0.1f);
  EXPECT_TRUE(VectorNear(limited, {0.0f, 0.0f, 0.03452681f}, 1e-6f));

  // At this speed one step of 0.1 would run far past a target 0.01 away. The result is held at the
  // target and the velocity is zeroed, so the next call does not carry on past it.
  velocity = {0.0f, 100.0f, 0.0f};
  EXPECT_EQ(Vector3::SmoothDamp({0.0f, 9.99f, 0.0f}, {0.0f, 10.0f, 0.0f}, velocity, 1.0f, Mathf::Infinity, 0.1f),
            Vector3(0.0f, 10.0f, 0.0f));
  EXPECT_EQ(velocity, Vector3::zero);

  Vector2 velocity2{100.0f, 0.0f};
  EXPECT_EQ(Vector2::SmoothDamp({9.99f, 0.0f}, {10.0f, 0.0f}, velocity2, 1.0f, Mathf::Infinity, 0.1f),
            Vector2(10.0f, 0.0f));
  EXPECT_EQ(velocity2, Vector2::zero);
}

}  // namespace
}  // namespace engine
