/*
 * Moves and merges axis-aligned boxes and tests them against view frustum planes, using the centre
 * and half-size form so that a box's reach along a direction is a sum of absolute products.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Matrix4& m) const {
  const Vector3 c = m.MultiplyPoint(center);
  Vector3 e;
  // Absolute values pick the furthest corner per axis: extents (1, 2, 0) turned 90 degrees about z
  // become (2, 1, 0).
  for (int row = 0; row < 3; ++row) {
    const float v = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                    std::fabs(m(row, 2)) * extents.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
  }
  return {c, e};
}

void Bounds::Encapsulate(const Bounds& o) {
  const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  *this = FromMinMax({std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)},
                     {std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)});
}

Frustum::Frustum(const Matrix4& vp) {
  // Gribb-Hartmann: each plane is row 3 plus or minus row 0, 1 or 2 of the matrix.
  auto row = [&vp](int r) { return std::array<float, 4>{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
  const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const std::array<std::array<float, 4>, 3> rows{r0, r1, r2};
  for (int i = 0; i < 3; ++i) {
    for (int s = 0; s < 2; ++s) {
      const float sign = s == 0 ? 1.0f : -1.0f;
      const auto& r = rows[static_cast<std::size_t>(i)];
      Plane p{{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]}, r3[3] + sign * r[3]};
      const float len = p.n.Magnitude();
      // Unit normals make `d` a distance; a near-zero normal is left unscaled to avoid dividing by
      // it.
      if (len > 1e-12f) {
        p.n = p.n / len;
        p.d /= len;
      }
      planes_[static_cast<std::size_t>(i * 2 + s)] = p;
    }
  }
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Plane& p : planes_) {
    const float reach =
        std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
    // Tests the corner furthest along the normal: a centre at -3 with reach 2 gives -1 and is
    // rejected, with reach 3 it touches and passes.
    if (Vector3::Dot(p.n, b.center) + p.d + reach < 0) return false;
  }
  return true;
}

}  // namespace engine
