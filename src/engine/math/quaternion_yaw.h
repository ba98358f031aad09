#pragma once
// The heading alone, for the per-tick readers that use nothing else of the Euler angles.
#include "engine/math/quaternion.h"

namespace engine {

/// q.EulerAngles().y, bit for bit, without the pitch and roll (no asin, one atan2 fewer).
float EulerYaw(const Quaternion& q);

}  // namespace engine
