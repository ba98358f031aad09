#include "engine/camera/third_person_follow.h"

#include <cmath>

namespace engine {
namespace {

// The share of a gap still open after `dt` seconds with time constant `tau`.
float Remaining(float tau, float dt) { return tau > 0 ? std::exp(-dt / tau) : 0.0f; }

}  // namespace

Vector3 ThirdPersonFollow::Track(Vector3 tracked, Vector3 target, Quaternion rotation,
                                 float deltaTime) const {
  if (deltaTime <= 0) return tracked;
  Vector3 gap = Quaternion::Inverse(rotation) * (target - tracked);
  gap.x *= Remaining(damping.x, deltaTime);
  gap.y *= Remaining(damping.y, deltaTime);
  gap.z *= Remaining(damping.z, deltaTime);
  return target - rotation * gap;
}

}  // namespace engine
