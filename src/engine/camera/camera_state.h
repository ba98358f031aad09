#pragma once
// Where a camera is, where it looks and how wide: what a virtual camera asks for and what the brain
// writes to the real camera.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct CameraState {
  Vector3 position{};
  Quaternion rotation{};
  /// Degrees.
  float fieldOfView = 60;

  /// `t` in [0, 1] (clamped): position and field of view straight, rotation along the shorter arc.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
  }
};

}  // namespace engine
