#pragma once
// Engine-only: the physics code's view of Bullet. Bullet's include directory is private to the engine
// library, so nothing above it can include this.
#include <btBulletDynamicsCommon.h>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The casts run on the world's Bullet objects, which its public interface keeps to itself.
struct WorldAccess {
  static btDiscreteDynamicsWorld& Bullet(PhysicsWorld& world) { return *world.world_; }
  static Collider* ColliderOf(const PhysicsWorld& world, const btCollisionObject* object, int part) {
    return world.ColliderOf(object, part);
  }
};

}  // namespace engine::physics_detail
