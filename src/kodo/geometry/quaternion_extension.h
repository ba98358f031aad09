#pragma once
// Rotation helpers.
#include "engine/math/quaternion.h"

namespace KodoExtension {

class QuaternionExtension {
 public:
  /// Normalised linear blend along the shorter arc, t clamped to [0, 1].
  static engine::Quaternion Lerp(engine::Quaternion quaternion, engine::Quaternion target, float t) {
    return engine::Quaternion::Lerp(quaternion, target, t);
  }
};

}  // namespace KodoExtension
