#pragma once
// How a virtual camera sits behind the object it follows: a shoulder point in the target's own axes,
// then `cameraDistance` straight back along the target's forward. The followed point is tracked with
// per-axis damping (in the target's axes: x right, y up, z forward), so quick moves of the target
// reach the camera softened while its turns apply at once.
#include "engine/assets/type_registry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct ThirdPersonFollow {
  /// From the followed point to the shoulder, in the target's axes, metres.
  Vector3 shoulderOffset{};
  /// From the shoulder back to the camera, metres. [>= 0; 0 puts the camera on the shoulder]
  float cameraDistance = 6;
  /// Seconds in which the tracked point closes about two thirds of a gap, per axis; 0 follows rigidly.
  Vector3 damping{};

  /// The tracked point moved from `tracked` toward `target` over `deltaTime` seconds; `rotation` gives
  /// the axes the damping is measured in.
  Vector3 Track(Vector3 tracked, Vector3 target, Quaternion rotation, float deltaTime) const;
  /// The shoulder point for a tracked point and the target's rotation.
  Vector3 Shoulder(Vector3 tracked, Quaternion rotation) const { return tracked + rotation * shoulderOffset; }
  /// Where the camera wants to be, seen from the shoulder.
  Vector3 CameraFrom(Vector3 shoulder, Quaternion rotation) const {
    return shoulder + rotation * Vector3{0, 0, -cameraDistance};
  }

  static void Reflect(TypeBuilder<ThirdPersonFollow>& t) {
    t.Field("shoulderOffset", &ThirdPersonFollow::shoulderOffset)
        .Field("cameraDistance", &ThirdPersonFollow::cameraDistance)
        .Field("damping", &ThirdPersonFollow::damping);
  }
};

}  // namespace engine
