#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row]. Points are column vectors
/// (M * p), so A * B applies B first. Projection matrices use the OpenGL clip convention (z in [-w, w]).
struct Matrix4x4 {
  float m[16] = {};

  /// The zero matrix.
  constexpr Matrix4x4() = default;
  /// From four columns.
  constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
      : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
          column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  /// Element at (row, col), both 0..3 (unchecked).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  /// Element by column-major index 0..15; throws std::out_of_range otherwise.
  float& operator[](int index);
  float operator[](int index) const;

  /// Column or row 0..3; throw std::out_of_range otherwise.
  Vector4 GetColumn(int index) const;
  void SetColumn(int index, const Vector4& column);
  Vector4 GetRow(int index) const;
  void SetRow(int index, const Vector4& row);

  /// Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  /// Perspective projection: vertical field of view in degrees, aspect = width / height,
  /// near and far clip distances (positive). The camera looks down -z in view space.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  /// Orthographic projection of the box [left, right] x [bottom, top] x [-zNear, -zFar] onto the clip cube.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  /// Object-to-world matrix of an object at `from` whose z axis faces `to`, with y as close to `up` as possible.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  /// The inverse; the zero matrix when this one is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  float Determinant() const;
  bool IsIdentity() const { return *this == identity; }

  /// Transforms a point with the perspective divide by the resulting w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  /// Transforms a point by the upper 3x4 part only (affine matrices; faster, no divide).
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  /// Transforms a direction by the upper 3x3 part (no translation).
  Vector3 MultiplyVector(const Vector3& vector) const;

  /// The translation column.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  /// The rotation of the upper 3x3 part with scale removed (columns normalised; a mirrored basis is made
  /// proper by flipping x). Identity when a column is zero.
  Quaternion Rotation() const;
  /// Scale along the axes of Rotation(): negative on x when the basis is mirrored. Shear is ignored.
  Vector3 LossyScale() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
  /// Exact element comparison.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4{1.0f, 0.0f, 0.0f, 0.0f}, Vector4{0.0f, 1.0f, 0.0f, 0.0f},
                                               Vector4{0.0f, 0.0f, 1.0f, 0.0f}, Vector4{0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

}  // namespace engine
