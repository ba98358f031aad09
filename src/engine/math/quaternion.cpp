/*
 * Builds rotations from angles, axes, directions or pairs of vectors, turns them back into Euler
 * angles, and blends between them. Most builders and blends end in Normalized(), because the
 * vector product and the Euler formulas hold only for unit quaternions. Degenerate input such as a
 * zero axis or zero forward falls back to the identity. EulerAngles() and EulerYaw() share their
 * helpers, and QuaternionArc repeats the arithmetic of SlerpUnclamped(), so these pairs have to
 * change together.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion_yaw.h"

namespace engine {

Quaternion Quaternion::Euler(Vector3 d) {
  const Quaternion qx = AngleAxis(d.x, Vector3::Right());
  const Quaternion qy = AngleAxis(d.y, Vector3::Up());
  const Quaternion qz = AngleAxis(d.z, Vector3::Forward());
  // The rightmost factor acts first, so this product fixes the Z, X, Y order that the formulas in
  // EulerAngles() invert.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  // Normalized() returns the zero vector for a tiny axis; without this test the result would be a
  // quaternion of less than unit length.
  if (n.SqrMagnitude() < 1e-12f) return Identity();
  const float half = degrees * mathf::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q×v) + 2q×(q×v)
  const Vector3 q{x, y, z};
  // The factor 2 is already in t, so the last cross product needs none. For 90° about Y, (0, 0, 1)
  // gives t = (1.414, 0, 0), and the sum comes to (1, 0, 0).
  const Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

// fmod keeps the sign, so -30 becomes 330. A tiny negative angle would land just under 360; it
// snaps to 0 so that rounding noise around zero doesn't read as a full turn.
static float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

// The yaw as EulerAngles computes it, shared so that both give the same bits.
static float YawRadians(const Quaternion& q, float sinX) {
  // A sine of 0.99999 is a pitch within about 0.26° of straight up or down, where yaw and roll
  // turn about nearly the same axis. EulerAngles() must test the same limit, since it sets roll to
  // zero in that case.
  if (std::fabs(sinX) >= 0.99999f) {
    // Gimbal lock: put all the remaining turn in Y.
    return std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  }
  return std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

static float SinPitch(const Quaternion& q) { return 2.0f * (q.w * q.x - q.y * q.z); }

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Y * X * Z.
  const Quaternion q = Normalized();
  const float sinX = SinPitch(q);
  const float ey = YawRadians(q, sinX) * mathf::kRad2Deg;
  float ex, ez;
  if (std::fabs(sinX) >= 0.99999f) {
    // Skipping asin here also matters for rounding: a sine slightly above 1 would make it return
    // NaN.
    ex = std::copysign(90.0f, sinX);
    ez = 0;
  } else {
    ex = std::asin(sinX) * mathf::kRad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * mathf::kRad2Deg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

float EulerYaw(const Quaternion& rotation) {
  const Quaternion q = rotation.Normalized();
  return WrapDegrees(YawRadians(q, SinPitch(q)) * mathf::kRad2Deg);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  // A zero up vector ends here too. The replacement is chosen by f.y so that it can't itself be
  // parallel to f: Right for a steep forward, Up otherwise.
  if (r.SqrMagnitude() < 1e-12f) {
    // Forward parallel to up: any right axis will do.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f);
  }
  r = r.Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one quaternion component, picked so that it is not near
  // zero. The trace equals 4w² - 1, so a positive trace means w is large enough; otherwise the
  // largest diagonal entry points to x, y or z. A half turn about Y has the diagonal -1, 1, -1,
  // giving s = 4 and y = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized(), b = to.Normalized();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // Opposite vectors have no cross product to serve as an axis, so any perpendicular one is used
  // for the half turn. Right fails when a lies along X, and Up then takes over.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin θ and 1 + d is 1 + cos θ, which after normalising give the
  // half-angle sine and cosine. At 90° both are 1, so w becomes 0.707, the cosine of 45°.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Close to equal, sin θ approaches zero and the weights below would divide by it, so the
  // components are blended linearly instead.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The sign flip, the threshold and the weights in At() must stay identical to those in
// SlerpUnclamped(), or the two stop matching bit for bit.
QuaternionArc::QuaternionArc(Quaternion a, Quaternion b) : a_(a), b_(b) {
  float cosTheta = Quaternion::Dot(a, b);
  if (cosTheta < 0) {
    b_ = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  nearlyEqual_ = cosTheta > 0.9995f;
  if (!nearlyEqual_) {
    theta_ = std::acos(cosTheta);
    sinTheta_ = std::sin(theta_);
  }
}

Quaternion QuaternionArc::At(float t) const {
  const Quaternion a = a_, b = b_;
  if (nearlyEqual_) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float wa = std::sin((1 - t) * theta_) / sinTheta_, wb = std::sin(t * theta_) / sinTheta_;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // The absolute value treats q and -q as equal, so the angle never exceeds 180°. Rounding can
  // push d past 1, where acos would return NaN.
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * mathf::kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Also keeps the division below away from zero. With 90° to go and maxDegrees 30, t is 1/3; a
  // negative maxDegrees turns away from the target.
  if (angle < 1e-4f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
