/*
 * Builds a Bullet capsule along local X, Y or Z from the scaled radius and height.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '" + name() + "': direction " + std::to_string(direction) +
               " is not 0, 1 or 2; using 1 (Y)");
    axis = 1;
  }
  const float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  // The larger cross-axis scale wins, since a capsule's section must stay round.
  const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::abs(radius) * radial;
  // Bullet takes the length between the cap centres: radius 0.5 and height 2 give 1, and a height
  // below 2r gives 0, a sphere.
  const float straight = std::max(0.0f, std::abs(height) * s[axis] - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
