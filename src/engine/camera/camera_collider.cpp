/*
 * Turns a wanted camera position into one short of whatever blocks the line to it. Resolve either
 * keeps the last cast's answer or makes a new cast, then eases the distance along the line. The
 * easing state and the cast state are separate, so a reused answer still lets the camera move out
 * smoothly.
 */
#include "engine/camera/camera_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace engine {

bool CameraCollider::LastCastHolds(Vector3 from, Vector3 wanted) const {
  constexpr float kRestSqr = kRestDistance * kRestDistance;
  // With a limit of 1, a camera at rest casts on every second call.
  if (!hasCast_ || reuses_ >= kMaxReuses) return false;
  if (castMask_ != collideAgainst.value || castRadius_ != radius) return false;
  if ((from - castFrom_).SqrMagnitude() > kRestSqr || (wanted - castWanted_).SqrMagnitude() > kRestSqr)
    return false;
  if (!obstructed_) return true;
  // What stopped the camera moved away or closer, or is gone: that shows at once, not an update late.
  const Collider* hit = hit_.Get();
  if (!hit || !hit->isActiveAndEnabled()) return false;
  Vector3 position, scale;
  Quaternion rotation;
  hit->transform().GetWorldPose(position, rotation, scale);
  return position == hitPosition_ && rotation == hitRotation_ && scale == hitScale_;
}

void CameraCollider::Cast(Vector3 from, Vector3 wanted, Vector3 direction, float length) {
  ++casts_;
  hasCast_ = true;
  reuses_ = 0;
  castFrom_ = from;
  castWanted_ = wanted;
  castMask_ = collideAgainst.value;
  castRadius_ = radius;
  RaycastHit hit;
  obstructed_ = Physics::SphereCast(from, radius, direction, length, collideAgainst, hit);
  hit_ = obstructed_ ? hit.collider : nullptr;
  if (!obstructed_) return;
  hitDistance_ = std::max(0.0f, hit.distance);
  if (const Collider* c = hit.collider) c->transform().GetWorldPose(hitPosition_, hitRotation_, hitScale_);
}

Vector3 CameraCollider::Resolve(Vector3 from, Vector3 wanted, float deltaTime) {
  const Vector3 way = wanted - from;
  const float length = way.Magnitude();
  // Too short a line has no usable direction to divide out; dropping the history makes the next
  // real line cast afresh and start without easing.
  if (length < 1e-4f || radius <= 0) {
    obstructed_ = false;
    ResetHistory();
    return wanted;
  }
  const Vector3 direction = way / length;
  if (LastCastHolds(from, wanted)) {
    ++reuses_;
  } else {
    Cast(from, wanted, direction, length);
  }
  // A reused hit distance can exceed a line that has since shortened, hence the min.
  const float allowed = obstructed_ ? std::min(hitDistance_, length) : length;
  if (hasDistance_ && allowed > distance_ && damping > 0 && deltaTime > 0) {
    // Only outward moves ease: from 2 m toward 6 m with damping and step both 0.2 s, the result is
    // 6 - 4 * 0.368, about 4.53 m.
    distance_ = allowed - (allowed - distance_) * std::exp(-deltaTime / damping);
  } else {
    distance_ = allowed;
  }
  hasDistance_ = true;
  return from + direction * distance_;
}

}  // namespace engine
