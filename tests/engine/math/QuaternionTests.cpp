/*
 * Fixes the rotation conventions that the rest of the math depends on: left-handed turns, Euler
 * order z, x, y, and products that apply the right operand first. Since q and -q, or several angle
 * triples, can describe one rotation, most checks compare rotations or rotated vectors rather than
 * components. Exact equality is kept for results that must be a specific value, such as the
 * identity returned for degenerate input.
 */
#include <gtest/gtest.h>

#include "MathTestHelpers.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using test::RotationGap;
using test::SameRotation;
using test::VectorNear;

TEST(Quaternion, EulerTurnsPositiveAnglesTheLeftHandedWay) {
  // Each of these three lines ties one axis to a direction of turn: yaw takes forward to right,
  // pitch takes forward down, and roll takes right up.
  EXPECT_TRUE(VectorNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right, 1e-6f));
  EXPECT_TRUE(VectorNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward, Vector3::down, 1e-6f));
  EXPECT_TRUE(VectorNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up, 1e-6f));
  EXPECT_EQ(Quaternion::Euler(0.0f, 0.0f, 0.0f), Quaternion::identity);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Vector3 cases[] = {
      {30.0f, 60.0f, 90.0f}, {-45.0f, 10.0f, 200.0f}, {89.0f, -170.0f, 5.0f}, {120.0f, 33.0f, -77.0f}};
  for (const Vector3& e : cases) {
    // The rightmost factor acts first, so z stands last in the product.
    const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) * Quaternion::AngleAxis(e.x, Vector3::right) *
                                Quaternion::AngleAxis(e.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-3)) << e;
    // Rotating a vector step by step gives the same result.
    const Vector3 v{0.3f, -0.5f, 0.8f};
    const Vector3 stepwise =
        Quaternion::AngleAxis(e.y, Vector3::up) *
        (Quaternion::AngleAxis(e.x, Vector3::right) * (Quaternion::AngleAxis(e.z, Vector3::forward) * v));
    EXPECT_TRUE(VectorNear(Quaternion::Euler(e) * v, stepwise, 1e-5f)) << e;
  }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, expected;
  };
  const Case cases[] = {
      {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
      {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
      {{0.0f, 360.0f, 720.0f}, {0.0f, 0.0f, 0.0f}},
      {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
      // x beyond 90 reads back as the equivalent triple with x in [0, 90] or [270, 360).
      {{180.0f, 0.0f, 0.0f}, {0.0f, 180.0f, 180.0f}},
      {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},
      // Gimbal lock: z folds into y (y - z at x = 90, y + z at x = -90).
      {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
      {{90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
      {{-90.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
      {{270.0f, 0.0f, 45.0f}, {270.0f, 45.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    // Angles are compared here, not rotations, because the choice among equivalent triples is
    // itself part of the contract.
    const Vector3 out = Quaternion::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Compare on the circle so 359.9999 and 0 count as equal.
      EXPECT_NEAR(Mathf::DeltaAngle(out[i], c.expected[i]), 0.0f, 0.01f) << c.in << " read back as " << out;
    }
  }
}

TEST(Quaternion, EulerAnglesRoundTripTheRotationEverywhere) {
  // Proves that the nested loops really ran; with these steps they visit 33 * 20 * 18 = 11880
  // triples.
  int checked = 0;
  // Steps of 22.5 are exact in float and land on -270, -90, 90 and 270, so gimbal lock is sampled
  // as well.
  for (float x = -360.0f; x <= 360.0f; x += 22.5f) {
    for (float y = -360.0f; y <= 360.0f; y += 37.0f) {
      for (float z = -350.0f; z <= 360.0f; z += 41.0f) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(e[i], 0.0f);
          // 360 itself is excluded, so that a full turn reads back as 0 and nothing else.
          ASSERT_LT(e[i], 360.0f);
        }
        // The triples may differ legitimately, -360 reading back as 0 for example, so the rebuilt
        // rotation is what has to match.
        ASSERT_LE(RotationGap(Quaternion::Euler(e), q), 0.02) << x << " " << y << " " << z << " -> " << e;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1000);
  // Near the gimbal, and angles a hair below 0 that would round to 360 in float.
  for (float x : {89.9f, 89.999f, 90.001f, 90.1f, -89.999f, 270.0001f}) {
    const Quaternion q = Quaternion::Euler(x, 40.0f, 25.0f);
    EXPECT_LE(RotationGap(Quaternion::Euler(q.EulerAngles()), q), 0.02) << x;
  }
  // Floats near 360 are about 3e-5 apart, so adding 360 to -1e-6 gives exactly 360 and needs a
  // further wrap to 0.
  const Vector3 nearlyZero = Quaternion::Euler(-1e-6f, -1e-6f, -1e-6f).EulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(nearlyZero[i], 0.0f);
    EXPECT_LT(nearlyZero[i], 360.0f);
  }
}

TEST(Quaternion, AngleAxisAndItsReadBack) {
  const Quaternion q = Quaternion::AngleAxis(90.0f, {0.0f, 2.0f, 0.0f});  // axis need not be unit
  EXPECT_TRUE(VectorNear(q * Vector3::forward, Vector3::right, 1e-6f));
  // A zero axis has no direction, so no turn is made.
  EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
  float degrees = 0.0f;
  Vector3 axis;
  Quaternion::AngleAxis(70.0f, Vector3{1.0f, 1.0f, 0.0f}).ToAngleAxis(degrees, axis);
  EXPECT_NEAR(degrees, 70.0f, 1e-3f);
  // The axis comes back with unit length. Its sign matters too, since -70 degrees about the
  // opposite axis is the same rotation.
  EXPECT_TRUE(VectorNear(axis, Vector3{1.0f, 1.0f, 0.0f}.Normalized(), 1e-5f));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpInPlane) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity, 1e-4));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0.0f, 90.0f, 0.0f), 1e-4));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0.0f, 180.0f, 0.0f), 1e-4));
  // The last direction points almost straight down, where the up hint is nearly parallel to it and
  // the sideways axis is hardest to derive.
  const Vector3 directions[] = {{1.0f, 1.0f, 1.0f}, {-3.0f, 0.5f, -0.2f}, {0.0f, -1.0f, 0.01f}};
  for (const Vector3& d : directions) {
    const Quaternion q = Quaternion::LookRotation(d, Vector3::up);
    EXPECT_TRUE(VectorNear(q * Vector3::forward, d.Normalized(), 1e-5f)) << d;
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f) << d;  // no roll
    // A level right axis would also allow an upside-down result; this rules it out.
    EXPECT_GT(Vector3::Dot(q * Vector3::up, Vector3::up), 0.0f) << d;
  }
  // With a different up hint the roll follows it.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_TRUE(VectorNear(rolled * Vector3::up, Vector3::right, 1e-5f));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
  // Without a forward direction there is nothing to face, so identity is returned.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Up parallel to forward: still faces forward.
  EXPECT_TRUE(VectorNear(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up, 1e-5f));
  EXPECT_TRUE(VectorNear(Quaternion::LookRotation({0.0f, -2.0f, 0.0f}) * Vector3::forward, Vector3::down, 1e-5f));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vector3 from, to;
  };
  // Besides plain tilts, the rows hold parallel, opposite and almost opposite directions. Opposite
  // directions have a zero cross product, so it can't supply the axis, and any perpendicular one
  // will do.
  const Case cases[] = {
      {Vector3::up, {1.0f, 1.0f, 0.0f}},         {Vector3::forward, {0.0f, 0.0f, 5.0f}},
      {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.1f, 2.0f}}, {Vector3::up, Vector3::down},
      {Vector3::right, Vector3::left},           {{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}},
      {Vector3::up, {0.0f, -1.0f, 1e-4f}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // The result must have unit length even when the inputs don't, or rotating with it would not
    // preserve lengths.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(q * c.from.Normalized(), c.to.Normalized(), 1e-4f)) << c.from << " -> " << c.to;
  }
  // The shortest turn: no roll about the target direction's own axis for a plain tilt.
  EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::up, Vector3::right),
                           Quaternion::AngleAxis(-90.0f, Vector3::forward), 1e-4));
  // A zero vector has no direction to turn from.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, InverseUndoesAndProductComposes) {
  const Quaternion q = Quaternion::Euler(20.0f, -75.0f, 140.0f);
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity, 1e-3));
  const Vector3 v{1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(VectorNear(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
  const Quaternion a = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  const Quaternion b = Quaternion::Euler(90.0f, 0.0f, 0.0f);
  // The order shows here: b takes forward to down, which the yaw a leaves alone. Applying a first
  // would end at right instead.
  EXPECT_TRUE(VectorNear((a * b) * Vector3::forward, a * (b * Vector3::forward), 1e-6f));
}

TEST(Quaternion, InterpolationTakesTheShortArcAndClamps) {
  const Quaternion from = Quaternion::identity;
  const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f), 1e-3));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2.0f), to, 1e-3));
  // Unclamped, t = 2 continues past the 90 degree target to 180.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f), 1e-3));
  // The same rotation with the opposite sign still interpolates the short way.
  const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
  // The dot product with identity is negative here. Unless one sign is flipped, the path covers
  // 270 degrees the other way and its midpoint is -135 instead of 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f), 1e-3));
  // Lerp matches Slerp at the midpoint by symmetry; other fractions would give slightly different
  // angles.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, negated, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f), 1e-3));
  EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
  // Opposite signs must yield exactly 0, with no residue from rounding.
  EXPECT_EQ(Quaternion::Angle(to, negated), 0.0f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quaternion from = Quaternion::identity;
  const Quaternion to = Quaternion::Euler(0.0f, 0.0f, 100.0f);
  // 30 of the 100 degrees are covered, so the result sits at 0.3 of the arc.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0.0f, 0.0f, 30.0f), 1e-3));
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500.0f), to, 1e-3));
  // No angle is left to share out here, and the target must come back exactly.
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(Quaternion, NormalizeAndApproximately) {
  // A zero quaternion can't be scaled to unit length, so identity takes its place.
  EXPECT_EQ(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 0.0f}), Quaternion::identity);
  // The length is sqrt(8) = 2.828, and 2 / 2.828 = 0.7071, the sine and cosine of 45 degrees, half
  // of the 90 degree turn.
  const Quaternion q = Quaternion::Normalize({0.0f, 2.0f, 0.0f, 2.0f});
  EXPECT_NEAR(q.y, 0.70710678f, 1e-6f);
  EXPECT_TRUE(Quaternion::Approximately(q, Quaternion::Euler(0.0f, 90.0f, 0.0f)));
  EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::Euler(0.0f, 91.0f, 0.0f)));
  // Operator == allows no such tolerance: 0.0001 degrees moves y by about 6e-7, roughly ten float
  // steps, and that is enough to make them unequal.
  EXPECT_FALSE(q == Quaternion::Euler(0.0f, 90.0001f, 0.0f));
}

}  // namespace
}  // namespace engine
