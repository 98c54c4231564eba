/*
 * Builds, applies, inverts and takes apart 4x4 transforms held as sixteen floats in column order.
 * The object transforms come from TRS, which puts the rotated and scaled axes in the first three
 * columns and the position in the last. Rotation() and LossyScale() read those axis columns back,
 * the second relying on the first. Several methods fill a default-constructed result, so an
 * element they leave unwritten is zero. The index operators and the row and column accessors check
 * their argument, while the maths uses the unchecked (row, col) form or m directly.
 */
#include "engine/math/Matrix4x4.h"

#include <stdexcept>

namespace engine {

namespace {

// Both ends are tested because the index is signed. Callers run this before touching m, so a
// SetColumn or SetRow that throws leaves the matrix unchanged.
void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw std::out_of_range("Matrix4x4 index out of range");
}

}  // namespace

float& Matrix4x4::operator[](int index) {
  CheckIndex(index, 16);
  return m[index];
}

float Matrix4x4::operator[](int index) const {
  CheckIndex(index, 16);
  return m[index];
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, 4);
  // A column is four neighbouring floats: column 2 is m[8] to m[11].
  return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index, 4);
  m[index * 4] = column.x;
  m[index * 4 + 1] = column.y;
  m[index * 4 + 2] = column.z;
  m[index * 4 + 3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, 4);
  // The elements of a row lie four apart: row 1 is m[1], m[5], m[9] and m[13].
  return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index, 4);
  m[index] = row.x;
  m[4 + index] = row.y;
  m[8 + index] = row.z;
  m[12 + index] = row.w;
}

// Each of the first three columns is the image of a unit axis, so turning the axis and then
// stretching it by its own factor gives rotation * scale without a matrix product. With scale.x =
// 2 and a quarter turn about z, column 0 becomes (0, 2, 0, 0). The w values 0, 0, 0, 1 form the
// bottom row that keeps the matrix affine.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const Vector3 right = rotation * Vector3::right * scale.x;
  const Vector3 up = rotation * Vector3::up * scale.y;
  const Vector3 forward = rotation * Vector3::forward * scale.z;
  return {Vector4{right.x, right.y, right.z, 0.0f}, Vector4{up.x, up.y, up.z, 0.0f},
          Vector4{forward.x, forward.y, forward.z, 0.0f}, Vector4{position.x, position.y, position.z, 1.0f}};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) { return TRS(offset, Quaternion::identity, Vector3::one); }

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) { return TRS(Vector3::zero, rotation, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) { return TRS(Vector3::zero, Quaternion::identity, scale); }

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  const float cotangent = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  const float depth = zNear - zFar;
  // Starts from zero, not identity: (3, 3) has to stay 0 so that, with the -1 in (3, 2), the clip
  // w is exactly -z, the distance in front of the camera.
  Matrix4x4 result;
  result(0, 0) = cotangent / aspect;
  result(1, 1) = cotangent;
  // These two terms send the near plane to -1 and the far plane to 1 after the divide by w. With
  // zNear = 1 and zFar = 3 they are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 =
  // 1.
  result(2, 2) = (zFar + zNear) / depth;
  result(2, 3) = 2.0f * zNear * zFar / depth;
  result(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  // Identity supplies the 1 in (3, 3), so w stays 1 and the divide changes nothing.
  Matrix4x4 result = identity;
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  // Negative because view space looks down -z. With zNear = 1 and zFar = 3 the scale is -1 and the
  // offset in (2, 3) is -2, so z = -1 maps to -1 and z = -3 to 1.
  result(2, 2) = -2.0f / (zFar - zNear);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

// The degenerate cases are left to LookRotation: when from equals to, the rotation is identity and
// only the translation remains.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

// Computes the adjugate (the transposed cofactors) and divides it by the determinant. Works on a
// double copy because the terms are differences of products that can nearly cancel.
Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double; the same formula serves either storage order.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Reuses the cofactors already computed for the first column of inv, so the determinant costs
  // four more products. It must follow the assignments to inv[0], inv[4], inv[8] and inv[12].
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 result;
  // Only an exact zero or a non-finite determinant counts as singular; the untouched result is
  // then the zero matrix. A tiny but nonzero determinant still gives an inverse, with large
  // elements.
  if (det == 0.0 || !std::isfinite(det)) return result;
  for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] / det);
  return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
  }
  return result;
}

// Works independently of Inverse(). Casting one factor of each minor to double makes the whole
// product and difference double, and only the final sum is narrowed to float.
float Matrix4x4::Determinant() const {
  const auto& a = *this;
  // Laplace expansion along the first row, 2x2 minors of the lower two rows.
  const double s0 = double(a(2, 0)) * a(3, 1) - double(a(2, 1)) * a(3, 0);
  const double s1 = double(a(2, 0)) * a(3, 2) - double(a(2, 2)) * a(3, 0);
  const double s2 = double(a(2, 0)) * a(3, 3) - double(a(2, 3)) * a(3, 0);
  const double s3 = double(a(2, 1)) * a(3, 2) - double(a(2, 2)) * a(3, 1);
  const double s4 = double(a(2, 1)) * a(3, 3) - double(a(2, 3)) * a(3, 1);
  const double s5 = double(a(2, 2)) * a(3, 3) - double(a(2, 3)) * a(3, 2);
  // c0 to c3 are the 3x3 minors left after removing row 0 and the column of the same number; the
  // alternating signs are applied in the return.
  const double c0 = a(1, 1) * s5 - a(1, 2) * s4 + a(1, 3) * s3;
  const double c1 = a(1, 0) * s5 - a(1, 2) * s2 + a(1, 3) * s1;
  const double c2 = a(1, 0) * s4 - a(1, 1) * s2 + a(1, 3) * s0;
  const double c3 = a(1, 0) * s3 - a(1, 1) * s1 + a(1, 2) * s0;
  return static_cast<float>(a(0, 0) * c0 - a(0, 1) * c1 + a(0, 2) * c2 - a(0, 3) * c3);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const auto& a = *this;
  const Vector3 result{a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                       a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                       a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  // For an affine matrix this is 1 and the result matches MultiplyPoint3x4; a projection matrix
  // needs the divide to reach normalised coordinates.
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return result / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const auto& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, which amounts to giving the vector w = 0. Scale still applies, so the
// length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const auto& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Quaternion Matrix4x4::Rotation() const {
  const Vector3 right{m[0], m[1], m[2]};
  const Vector3 up{m[4], m[5], m[6]};
  const Vector3 forward{m[8], m[9], m[10]};
  // A near-zero column has no usable direction, so the test comes before LookRotation is asked to
  // build a basis from it.
  if (right.Magnitude() < Vector3::kEpsilon || up.Magnitude() < Vector3::kEpsilon ||
      forward.Magnitude() < Vector3::kEpsilon) {
    return Quaternion::identity;
  }
  // Built from forward and up only: x is rederived as Cross(up, forward), which flips a mirrored x column.
  return Quaternion::LookRotation(forward, up);
}

// Projects each column onto the matching axis of Rotation(), which keeps the sign. A mirror always
// shows up on x, whichever axis caused it: a scale of (1, -1, 1) reads back as (-1, 1, 1). When
// Rotation() falls back to identity, the projections are simply m[0], m[5] and m[10].
Vector3 Matrix4x4::LossyScale() const {
  const Quaternion rotation = Rotation();
  return {Vector3::Dot(rotation * Vector3::right, Vector3{m[0], m[1], m[2]}),
          Vector3::Dot(rotation * Vector3::up, Vector3{m[4], m[5], m[6]}),
          Vector3::Dot(rotation * Vector3::forward, Vector3{m[8], m[9], m[10]})};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      result(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
    }
  }
  return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares with no tolerance: 0 and -0 are equal, and a NaN element makes a matrix unequal even to
// itself. IsIdentity() inherits both rules.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (a.m[i] != b.m[i]) return false;
  }
  return true;
}

}  // namespace engine
