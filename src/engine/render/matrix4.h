#pragma once
// A 4x4 float matrix, column-major as GL takes it (m[column * 4 + row]); points are columns, so
// `a * b` applies b first. World space is left-handed (x right, y up, z forward); the projections
// below take view space in that same handedness and give GL clip space.
#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point in that reverse order (scale first).
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4 Translate(Vector3 t);
  /// The view matrix of an eye at `position` with `rotation` (scale ignored).
  static Matrix4 View(Vector3 position, Quaternion rotation);
  /// Vertical field of view in degrees; near and far in metres (0 < near < far).
  static Matrix4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
  /// A box in view space: x in [left, right], y in [bottom, top], z (forward) in [nearClip, farClip].
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                              float farClip);

  float& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

  Matrix4 operator*(const Matrix4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  /// With the perspective divide.
  Vector3 MultiplyPointProjective(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  /// General inverse; the identity when the matrix is singular.
  Matrix4 Inverse() const;
  /// The inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
  std::array<float, 9> NormalMatrix() const;
};

}  // namespace engine
