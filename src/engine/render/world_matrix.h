#pragma once
// A transform's placement as a matrix, composed down the parent chain (keeps the shear that rotated,
// non-uniformly scaled parents give, which position/rotation/lossyScale cannot express).
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/matrix4.h"

namespace engine {

inline Matrix4 WorldMatrix(const Transform& t) {
  const Matrix4 local = Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  const Transform* parent = t.parent();
  return parent ? WorldMatrix(*parent) * local : local;
}

/// Length of each basis column: the size a unit shape comes out at.
inline Vector3 ScaleOf(const Matrix4& m) {
  auto len = [&m](int c) { return std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)); };
  return {len(0), len(1), len(2)};
}

/// True when the matrix mirrors (an odd number of negative scales): triangles then wind the other way.
inline bool Mirrors(const Matrix4& m) {
  const Vector3 x{m(0, 0), m(1, 0), m(2, 0)}, y{m(0, 1), m(1, 1), m(2, 1)}, z{m(0, 2), m(1, 2), m(2, 2)};
  return Vector3::Dot(Vector3::Cross(x, y), z) < 0;
}

}  // namespace engine
