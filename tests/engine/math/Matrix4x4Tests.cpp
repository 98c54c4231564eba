/*
 * Checks matrices against results reached another way: quaternion and vector arithmetic for TRS,
 * known corners of the view volume for projections, and the identity for inverses. One table of
 * position, rotation and scale drives the TRS, inverse and extraction tests, so a row added there
 * must satisfy all three. Points are column vectors, which puts the translation in column 3.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MathTestHelpers.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using test::SameRotation;
using test::VectorNear;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
  // Stops at the first element that differs and reports its storage index. Storage goes column by
  // column, so index 13 is row 1 of column 3.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Angles are in degrees, as Quaternion::Euler takes them.
struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Rows go from no rotation to uneven scale, uniform shrinking and a negative x scale. No scale is
// 0, since the inverse test needs each matrix to be invertible.
const TrsCase kTrsCases[] = {
    {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{-5.0f, 0.5f, 10.0f}, {30.0f, 45.0f, 60.0f}, {2.0f, 3.0f, 4.0f}},
    {{0.0f, 0.0f, 0.0f}, {-80.0f, 170.0f, 10.0f}, {0.5f, 0.5f, 0.5f}},
    {{7.0f, -1.0f, 2.0f}, {15.0f, -120.0f, 200.0f}, {-2.0f, 3.0f, 4.0f}},  // mirrored
};

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
  for (const TrsCase& c : kTrsCases) {
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    const Vector3 p{0.3f, -1.5f, 2.0f};
    // Built without any matrix, so an error in TRS can't cancel itself out.
    const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
    EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(p), expected, 1e-5f));
    EXPECT_TRUE(VectorNear(m.MultiplyPoint(p), expected, 1e-5f));
    // Vectors are directions: they are rotated and scaled, but the position is left out.
    EXPECT_TRUE(VectorNear(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-5f));
    EXPECT_EQ(m.GetPosition(), c.position);
  }
}

TEST(Matrix4x4, InverseRoundTrips) {
  for (const TrsCase& c : kTrsCases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inverse = m.Inverse();
    // Both orders are checked because matrix products don't commute.
    EXPECT_TRUE(MatrixNear(m * inverse, Matrix4x4::identity, 1e-5f));
    EXPECT_TRUE(MatrixNear(inverse * m, Matrix4x4::identity, 1e-5f));
    const Vector3 p{4.0f, -2.0f, 0.25f};
    EXPECT_TRUE(VectorNear(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
    // Rotation has determinant 1 and translation adds nothing, leaving the product of the scales:
    // 24 in the second row and -24 in the mirrored one.
    EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
  }
  EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).Inverse(), Matrix4x4::zero);  // singular
}

TEST(Matrix4x4, RotationAndLossyScaleAreExtracted) {
  for (const TrsCase& c : kTrsCases) {
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    // A mirrored matrix doesn't record which axis was negative. LossyScale and Rotation must both
    // assign the minus to x, or scale and rotation would no longer fit together.
    EXPECT_TRUE(VectorNear(m.LossyScale(), c.scale, 1e-4f)) << c.euler;
    EXPECT_TRUE(SameRotation(m.Rotation(), rotation, 1e-3)) << c.euler;
  }
  // Zero columns give no directions to read a rotation from, so identity is the fallback.
  EXPECT_EQ(Matrix4x4::zero.Rotation(), Quaternion::identity);
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 move = Matrix4x4::Translate({10.0f, 0.0f, 0.0f});
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  // Turning first takes forward to (1, 0, 0), and the move then makes x 11. In the other order
  // (10, 0, 1) is turned as a whole, giving (1, 0, -10).
  EXPECT_TRUE(VectorNear((move * turn).MultiplyPoint3x4(Vector3::forward), {11.0f, 0.0f, 0.0f}, 1e-5f));
  EXPECT_TRUE(VectorNear((turn * move).MultiplyPoint3x4(Vector3::forward), {1.0f, 0.0f, -10.0f}, 1e-5f));
  // The translation is multiplied by w, so w = 1 is what makes it count.
  const Vector4 h = move * Vector4{1.0f, 2.0f, 3.0f, 1.0f};
  EXPECT_EQ(h, Vector4(11.0f, 2.0f, 3.0f, 1.0f));
}

TEST(Matrix4x4, ColumnsRowsAndTranspose) {
  Matrix4x4 m = Matrix4x4::identity;
  m.SetColumn(3, {1.0f, 2.0f, 3.0f, 1.0f});
  EXPECT_EQ(m.GetPosition(), Vector3(1.0f, 2.0f, 3.0f));
  // The call operator takes row, then column; the flat index is row + 4 * column, here 1 + 12 =
  // 13.
  EXPECT_EQ(m(1, 3), 2.0f);
  EXPECT_EQ(m[13], 2.0f);
  EXPECT_EQ(m.GetRow(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m.Transpose().GetColumn(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m.Transpose().Transpose(), m);
  // 4 and 16 are the first invalid indices, and both must throw rather than read past the array.
  EXPECT_THROW(m.GetColumn(4), std::out_of_range);
  EXPECT_THROW(m[16], std::out_of_range);
  EXPECT_TRUE(Matrix4x4::identity.IsIdentity());
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToTheClipCube) {
  // The view looks along -z, so the near plane lies at z = -1 and maps to depth -1, while the far
  // plane at z = -100 maps to +1. MultiplyPoint is needed here for its division by w.
  const Matrix4x4 perspective = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
  EXPECT_TRUE(VectorNear(perspective.MultiplyPoint({0.0f, 0.0f, -1.0f}), {0.0f, 0.0f, -1.0f}, 1e-5f));
  EXPECT_TRUE(VectorNear(perspective.MultiplyPoint({0.0f, 0.0f, -100.0f}), {0.0f, 0.0f, 1.0f}, 1e-4f));
  // 90 degrees vertical: the top edge at depth d is at y = d; aspect 2 puts the side edge at x = 2d.
  // Depth maps non-linearly: z_ndc = ((f + n) d - 2 f n) / ((f - n) d) = 0.6161... at d = 5.
  EXPECT_TRUE(VectorNear(perspective.MultiplyPoint({10.0f, 5.0f, -5.0f}), {1.0f, 1.0f, 0.61616162f}, 1e-5f));

  // Near and far are positive distances too, and lie at z = -0.5 and z = -10.
  const Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 0.5f, 10.0f);
  EXPECT_TRUE(VectorNear(ortho.MultiplyPoint({4.0f, -2.0f, -0.5f}), {1.0f, -1.0f, -1.0f}, 1e-5f));
  EXPECT_TRUE(VectorNear(ortho.MultiplyPoint({0.0f, 0.0f, -10.0f}), {0.0f, 0.0f, 1.0f}, 1e-5f));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingItsTarget) {
  const Vector3 from{1.0f, 2.0f, 3.0f};
  const Vector3 to{4.0f, 2.0f, 7.0f};
  const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
  EXPECT_EQ(m.GetPosition(), from);
  // The offset to the target is (3, 0, 4) with length 5, hence (0.6, 0, 0.8). Local forward maps
  // onto it, so this matrix places an object and is not a view matrix.
  EXPECT_TRUE(VectorNear(m.MultiplyVector(Vector3::forward), {0.6f, 0.0f, 0.8f}, 1e-5f));
  EXPECT_TRUE(VectorNear(m.MultiplyVector(Vector3::up), Vector3::up, 1e-5f));
}

}  // namespace
}  // namespace engine
