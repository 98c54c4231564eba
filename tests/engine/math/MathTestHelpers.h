/*
 * Gives the math tests readable failure output and tolerance checks for vectors and rotations. The
 * checks return an AssertionResult, so EXPECT_TRUE prints the actual value, the gap and the
 * expected value instead of a bare false.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Lives in namespace engine, next to Vector3, because GoogleTest finds stream operators through
// argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& out, const Vector3& v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
  return out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace engine::test {

/// Exact angle in degrees between two rotations (no dead zone, q and -q equal).
inline double RotationGap(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q count as one rotation.
  const double dot = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
  const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  // Dividing by both lengths allows non-unit inputs, and min stops rounding from pushing acos
  // above 1. A quaternion holds half its turn, hence the doubling: for identity against a 90
  // degree turn, acos(0.7071) is 45 degrees.
  return 2.0 * std::acos(std::min(1.0, dot / (la * lb))) * 57.29577951308232;
}

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  const float gap = (actual - expected).Magnitude();
  if (gap <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << gap << " away from " << expected;
}

inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               double toleranceDegrees = 0.01) {
  const double gap = RotationGap(actual, expected);
  if (gap <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << gap << " degrees from " << expected;
}

}  // namespace engine::test
