/*
 * Builds and combines the 4x4 transforms used for placing, viewing and projecting. Matrices are
 * stored column-major and act on column vectors, so in a * b the right-hand matrix applies first.
 * View and Translate build on TRS; View space is left-handed with z growing forward, and both
 * projections map depth to [-1, 1] as OpenGL expects. Degenerate input to Inverse, NormalMatrix or
 * the projective divide yields a fallback value, not an error.
 */
#include "engine/render/matrix4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// Scales, then rotates, then translates. Each of the first three columns is a rotated axis times
// its scale, and the fourth is the position. The quaternion must have unit length. For 90 degrees
// about Y (y = w = 0.7071) with s.z = 2, the third column is (2, 0, 0): local +Z points along
// world +X at twice the length. The bottom row is not written, so a default Matrix4 has to be the
// identity.
Matrix4 Matrix4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4 r;
  r(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
  r(1, 0) = (2 * (x * y + z * w)) * s.x;
  r(2, 0) = (2 * (x * z - y * w)) * s.x;
  r(0, 1) = (2 * (x * y - z * w)) * s.y;
  r(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
  r(2, 1) = (2 * (y * z + x * w)) * s.y;
  r(0, 2) = (2 * (x * z + y * w)) * s.z;
  r(1, 2) = (2 * (y * z - x * w)) * s.z;
  r(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
  r(0, 3) = p.x;
  r(1, 3) = p.y;
  r(2, 3) = p.z;
  return r;
}

Matrix4 Matrix4::Translate(Vector3 t) { return TRS(t, Quaternion::Identity(), Vector3::One()); }

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
  // The inverse of a rigid placement: transposed rotation, rotated negated position.
  const Matrix4 r = TRS({}, rotation, Vector3::One());
  Matrix4 v;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) v(i, j) = r(j, i);
  }
  // v has no translation yet, so this is the camera position in camera axes. With no rotation and
  // the camera at z = -10, v(2, 3) becomes 10 and the world origin lies 10 units ahead.
  const Vector3 t = v.MultiplyVector(position);
  v(0, 3) = -t.x;
  v(1, 3) = -t.y;
  v(2, 3) = -t.z;
  return v;
}

// The field of view is the full vertical angle, so half of it gives the focal factor: 90 degrees
// yields f = 1. Aspect is width over height and must not be zero, and near and far must differ.
Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovYDegrees * mathf::kDeg2Rad * 0.5f);
  Matrix4 r;
  // Clears the diagonal too: (3, 3) has to be 0 for clip w to equal view z alone.
  r.m.fill(0);
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // View z grows forward (left-handed): clip w = z, and z maps [near, far] to [-1, 1].
  r(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  // With near 1 and far 3 the terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
  // 1.
  r(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
  r(3, 2) = 1;
  return r;
}

// Maps the box to [-1, 1] on each axis, so opposite sides must differ. With left 0 and right 800,
// x = 400 lands on 0 and x = 800 on 1. Passing bottom 600 and top 0 flips the axis, so y = 0 lands
// on +1, the top edge.
Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                              float farClip) {
  Matrix4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (farClip - nearClip);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

// Ignores the bottom row, so it suits affine matrices; points going through a projection need
// MultiplyPointProjective.
Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  const Matrix4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4::MultiplyPointProjective(Vector3 p) const {
  const Matrix4& a = *this;
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  const Vector3 v = MultiplyPoint(p);
  // When w is nearly zero the point has no finite image, and the undivided result is returned. A
  // negative w is divided as well, so callers must tell points behind the eye apart themselves.
  return std::fabs(w) > 1e-12f ? v / w : v;
}

// Leaves out the translation, as fits directions and offsets. Surface normals under uneven scale
// need NormalMatrix instead.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  const Matrix4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4 Matrix4::Inverse() const {
  // Cofactor expansion (the classic 4x4 inverse), column-major input and output.
  const std::array<float, 16>& a = m;
  // Holds the transposed cofactors until the division by the determinant below. Index i stands for
  // column i / 4, row i % 4.
  std::array<float, 16> inv{};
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
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first stored column, reusing the cofactors already computed.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A singular matrix yields the identity, which callers cannot tell from a real result. The limit
  // is absolute: a uniform scale of 1e-11 has a determinant of 1e-33 and already counts as
  // singular.
  if (std::fabs(det) < 1e-30f) return Identity();
  Matrix4 r;
  for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// Gives the matrix that keeps normals perpendicular to surfaces under uneven scale. For scale (2,
// 1, 1) it is diag(0.5, 1, 1): normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the
// tangent (1, -1, 0) stretched to (2, -1, 0). Results are not unit length, so callers normalise.
std::array<float, 9> Matrix4::NormalMatrix() const {
  const Matrix4& a = *this;
  // Inverse transpose of the 3x3 = cofactor matrix / determinant.
  const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  // The minus sign of the odd cofactors is folded in by swapping the order of the two products.
  const float c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const float c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
  const float c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
  const float c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
  const float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
  const float c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
  const float c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
  const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  // A flattened transform, such as one with a zero scale, gives an all-zero matrix in place of a
  // division by zero.
  const float inv = std::fabs(det) > 1e-30f ? 1.0f / det : 0.0f;
  // Column-major: element (row, col) at [col * 3 + row]; cofactor (r, c) is entry (r, c) here.
  return {c00 * inv, c10 * inv, c20 * inv, c01 * inv, c11 * inv, c21 * inv, c02 * inv, c12 * inv, c22 * inv};
}

}  // namespace engine
