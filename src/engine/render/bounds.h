#pragma once
// An axis-aligned box (centre and half size, metres) and the view frustum test against it.
#include <array>

#include "engine/math/vector.h"
#include "engine/render/matrix4.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half size, each >= 0

  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  /// The box around this one after `m` (a world matrix: rotated boxes grow).
  Bounds Transformed(const Matrix4& m) const;
  void Encapsulate(const Bounds& other);
};

/// The six planes of a view-projection (normals point inside).
class Frustum {
 public:
  explicit Frustum(const Matrix4& viewProjection);
  /// False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& b) const;

 private:
  struct Plane {
    Vector3 n;
    float d;
  };
  std::array<Plane, 6> planes_{};
};

}  // namespace engine
