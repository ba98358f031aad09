/*
 * Builds a Bullet box from half extents, made positive: size 2 at scale -3 gives 3.
 */
#include "engine/physics/box_collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
  const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)));
}

}  // namespace engine
