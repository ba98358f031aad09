#include "engine/camera/camera_collider.h"

#include <cmath>

#include "engine/physics/physics.h"

namespace engine {

Vector3 CameraCollider::Resolve(Vector3 from, Vector3 wanted, float deltaTime) {
  const Vector3 way = wanted - from;
  const float length = way.Magnitude();
  obstructed_ = false;
  if (length < 1e-4f || radius <= 0) {
    hasDistance_ = false;
    return wanted;
  }
  const Vector3 direction = way / length;
  float allowed = length;
  RaycastHit hit;
  ++casts_;
  if (Physics::SphereCast(from, radius, direction, length, collideAgainst, hit)) {
    allowed = std::max(0.0f, hit.distance);
    obstructed_ = true;
  }
  if (hasDistance_ && allowed > distance_ && damping > 0 && deltaTime > 0) {
    distance_ = allowed - (allowed - distance_) * std::exp(-deltaTime / damping);
  } else {
    distance_ = allowed;
  }
  hasDistance_ = true;
  return from + direction * distance_;
}

}  // namespace engine
