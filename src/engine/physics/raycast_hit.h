#pragma once
// What a ray or shape cast hit.
#include "engine/math/vector.h"

namespace engine {

class Collider;

struct RaycastHit {
  /// World point of contact (for shape casts: on the surface that was hit).
  Vector3 point{};
  Vector3 normal{};
  /// Metres travelled along the cast's direction.
  float distance = 0;
  /// The collider hit; valid until the end of the frame.
  Collider* collider = nullptr;
};

}  // namespace engine
