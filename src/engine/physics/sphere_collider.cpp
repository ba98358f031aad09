/*
 * Builds a Bullet sphere from the radius times the largest absolute scale axis: radius 0.5 under
 * scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(std::abs(radius) * s);
}

}  // namespace engine
