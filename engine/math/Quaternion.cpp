/*
 * Converts rotations between quaternions, Euler angles, angle and axis, and basis vectors, and
 * interpolates between them. LookRotation builds an orthonormal basis for FromBasis and falls back
 * to FromToRotation when up gives no sideways direction. The interpolators share two rules: q and
 * -q are the same rotation, so the sign giving the shorter way is chosen, and the blend ends in
 * Normalize. RotateTowards turns a step in degrees into a fraction for SlerpUnclamped by way of
 * Angle.
 */
#include "engine/math/Quaternion.h"

#include <stdexcept>

namespace engine {

namespace {

// Below this cos(x) the x angle is taken as +-90 degrees: z folds into y. Well above the float noise of a
// unit quaternion (~3e-7 here), and forcing z = 0 there moves the rotation by at most ~0.01 degrees.
constexpr double kGimbalCosine = 1e-4;

// Degrees wrapped into [0, 360) after the conversion to float (which may round 359.9999999 up to 360).
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
  float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
  if (wrapped < 0.0f) wrapped += 360.0f;
  // Also catches tiny negatives: -1e-9 + 360 rounds to exactly 360 in float and has to become 0.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped + 0.0f;  // no -0
}

// Quaternion of an orthonormal basis given by its columns (right, up, forward).
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  const double m00 = right.x, m01 = up.x, m02 = forward.x;
  const double m10 = right.y, m11 = up.y, m12 = forward.y;
  const double m20 = right.z, m21 = up.z, m22 = forward.z;
  // The trace equals 4 * qw * qw - 1, and each branch solves first for a component known to be
  // large. For an orthonormal, right-handed basis this keeps s at 2 or more, so the divisions
  // never magnify rounding noise. The identity basis has trace 3, s = 4 and qw = 1.
  const double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion::Normalize(
      {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

}  // namespace

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      throw std::out_of_range("Quaternion index out of range");
  }
}

// Borrows the switch of the mutable overload; the cast is only used to read.
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
  const float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
  const float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first: z, then x, then y. EulerAngles() assumes this same order, so
  // the two must change together.
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  // A zero or non-finite quaternion has no direction to normalise and reports zero angles.
  if (length == 0.0 || !std::isfinite(length)) return Vector3::zero;
  qx /= length;
  qy /= length;
  qz /= length;
  qw /= length;
  // Elements of R = Ry * Rx * Rz: m12 = -sin(x), (m10, m11) = cos(x) (sin z, cos z),
  // (m02, m22) = cos(x) (sin y, cos y).
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // This is |cos(x)|, never negative, so ex stays within [-90, 90] and is wrapped afterwards: -30
  // is returned as 330. Angles outside that range come back as an equivalent triple, so Euler(100,
  // 0, 0) reads as about (80, 180, 180).
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double ex = std::atan2(-m12, cosX);
  double ey, ez;
  if (cosX > kGimbalCosine) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // x = +-90: only y - z (or y + z) is defined; put all of it in y. Then m00 = cos y, m20 = -sin y.
    ey = std::atan2(-m20, m00);
    // Example: x = 90, y = 30, z = 10 comes back as x = 90, y = 20, z = 0, the same rotation.
    ez = 0.0;
  }
  constexpr double kRadToDeg = 57.29577951308232;
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const float sqrLength = axis.SqrMagnitude();
  // Compares squared lengths to put off the square root; an axis too short to normalise means no
  // rotation.
  if (sqrLength < Vector3::kEpsilon * Vector3::kEpsilon) return identity;
  const Vector3 unit = axis / std::sqrt(sqrLength);
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = Normalized();
  // Rounding can leave a normalised w just beyond 1, where acos would return NaN.
  const float cosHalf = Mathf::Clamp(q.w, -1.0f, 1.0f);
  // Ranges over 0 to 360 because the sign of w is kept: w = 0.7071 gives about 90, w = -0.7071
  // about 270.
  degrees = 2.0f * std::acos(cosHalf) * Mathf::Rad2Deg;
  const float sinHalf = std::sqrt(Mathf::Max(0.0f, 1.0f - cosHalf * cosHalf));
  // Near 0 or 360 degrees the vector part vanishes and any axis would do, so a fixed one is
  // returned instead of dividing by almost nothing.
  if (sinHalf < 1e-6f) {
    axis = Vector3::right;
  } else {
    axis = Vector3{q.x, q.y, q.z} / sinHalf;
  }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const float forwardLength = forward.Magnitude();
  if (forwardLength < Vector3::kEpsilon) return identity;
  const Vector3 zAxis = forward / forwardLength;
  // The operand order matters: y cross z is +x, and swapping them would mirror the basis handed to
  // FromBasis.
  const Vector3 right = Vector3::Cross(up, zAxis);
  const float rightLength = right.Magnitude();
  // Reached when up is parallel to forward or close to zero; the shortest arc then settles the
  // roll that up could not.
  if (rightLength < Vector3::kEpsilon) return FromToRotation(Vector3::forward, zAxis);
  const Vector3 xAxis = right / rightLength;
  // Already unit length, being the product of two perpendicular unit vectors. It replaces up,
  // which need not be perpendicular to forward.
  const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
  return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const double fromLength = from.Magnitude();
  const double toLength = to.Magnitude();
  if (fromLength < Vector3::kEpsilon || toLength < Vector3::kEpsilon) return identity;
  const double fx = from.x / fromLength, fy = from.y / fromLength, fz = from.z / fromLength;
  const double tx = to.x / toLength, ty = to.y / toLength, tz = to.z / toLength;
  const double d = fx * tx + fy * ty + fz * tz;
  if (d >= 1.0 - 1e-12) return identity;
  // For opposite vectors both the cross product and 1 + d vanish, so the general formula below
  // would divide by almost zero.
  if (d <= -1.0 + 1e-12) {
    // Half turn about an axis perpendicular to `from`: from x the helper axis its smallest component
    // points along, so the cross product is well conditioned.
    const double ax = std::fabs(fx), ay = std::fabs(fy), az = std::fabs(fz);
    Vector3 helper;
    if (ax < ay) {
      helper = ax < az ? Vector3::right : Vector3::forward;
    } else {
      // For from = (1, 0, 0), y and z tie and forward is taken, giving the axis (0, -1, 0).
      helper = ay < az ? Vector3::up : Vector3::forward;
    }
    const Vector3 axis =
        Vector3::Cross(Vector3{static_cast<float>(fx), static_cast<float>(fy), static_cast<float>(fz)}, helper)
            .Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const double cx = fy * tz - fz * ty;
  const double cy = fz * tx - fx * tz;
  const double cz = fx * ty - fy * tx;
  // The cross product has length sin(angle) and this is 1 + cos(angle), which are in the ratio of
  // sin to cos of the half angle, so normalising is enough and no trigonometry is needed. Turning
  // x onto y gives (0, 0, 1, 1) / sqrt(2), a quarter turn about z.
  const double qw = 1.0 + d;
  const double length = std::sqrt(cx * cx + cy * cy + cz * cz + qw * qw);
  return {static_cast<float>(cx / length), static_cast<float>(cy / length), static_cast<float>(cz / length),
          static_cast<float>(qw / length)};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = Dot(a, b);
  Quaternion end = b;
  if (cosine < 0.0f) {
    cosine = -cosine;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  // Close together, sine approaches 0 and the weights below would lose precision; straight
  // blending is nearly identical there and Normalize restores the length.
  if (cosine > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    // At t = 0.5 between rotations 90 degrees apart, theta is 45 degrees and both weights are
    // about 0.541.
    wa = std::sin((1.0f - t) * theta) / sine;
    wb = std::sin(t * theta) / sine;
  }
  return Normalize({a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // Negating b where the dot product is negative avoids the long way round. The blend is linear
  // before normalising, so unlike Slerp the turning speed varies with t.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Normalize({a.x + t * (sign * b.x - a.x), a.y + t * (sign * b.y - a.y), a.z + t * (sign * b.z - a.z),
                    a.w + t * (sign * b.w - a.w)});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero; Angle() returns exactly 0 for rotations it considers equal.
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot: 90 degrees apart with a step of 30 gives t = 1/3, and a step
  // of 120 lands on to. A negative step gives a negative t and turns away.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, limiting the result to 180 degrees, and the cap
  // keeps acos in its domain after rounding.
  const float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return cosine > 1.0f - kEpsilon ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float length = std::sqrt(Dot(q, q));
  // Epsilon is the smallest positive float, so only a length of exactly 0 passes this test.
  // Components around 1e-23 also end here, because their squares underflow to 0.
  if (length < Mathf::Epsilon) return identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace engine
