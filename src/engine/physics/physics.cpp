/*
 * Answers ray, sphere and capsule casts against the current physics world, and passes gravity and
 * layer settings on to it. A cast clears the hit, checks and normalises its input, flushes the
 * world, runs a Bullet closest-hit query and converts the result. The sphere and capsule casts
 * share Sweep(), while Raycast() makes its own query. Without a current world casts miss and the
 * setters do nothing.
 */
#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::WorldAccess;

// Far enough for any course; Bullet needs a finite end point.
constexpr float kFarthest = 1e5f;

// Replaces Bullet's two-way filter with a one-way one: only the object's group bits count, and its
// own mask has no say. Group 256 passes mask 257 but not mask 1.
bool AcceptProxy(const btBroadphaseProxy* proxy, std::uint32_t mask) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// The closest hit on the mask, skipping triggers, remembering which triangle of a mesh was hit.
template <class Base, class Result>
struct MaskedClosest : Base {
  MaskedClosest(const btVector3& from, const btVector3& to, std::uint32_t mask_)
      : Base(from, to), mask(mask_) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(proxy, mask); }
  // Bullet reports a hit only if it is no farther than the closest so far, so after the query
  // `part` belongs to the hit that was kept.
  btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
    // Shape info is null when the hit shape has no parts to tell apart.
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return Base::addSingleResult(r, normalInWorldSpace);
  }
  std::uint32_t mask;
  int part = -1;
};

using RayCallback =
    MaskedClosest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    MaskedClosest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Flushes first, so that colliders waiting to be synced are up to date before the query.
PhysicsWorld* ReadyWorld() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world) world->Flush();
  return world;
}

// Changes both arguments in place: `direction` leaves with length 1 and `maxDistance` no greater
// than kFarthest.
bool ValidCast(Vector3& direction, float& maxDistance, const char* what) {
  // Written as a negation so that NaN fails too; zero and infinity pass.
  if (!(maxDistance >= 0)) {
    Log::Error(std::string("Physics.") + what + ": maxDistance " + std::to_string(maxDistance) +
               " is negative or not a number; nothing is hit");
    return false;
  }
  const float length = direction.Magnitude();
  // The negated test catches NaN as well as a near-zero length, before the division below.
  if (!(length > 1e-6f) || !std::isfinite(length)) {
    Log::Error(std::string("Physics.") + what + ": direction has no length; nothing is hit");
    return false;
  }
  direction = direction / length;
  if (maxDistance > kFarthest) maxDistance = kFarthest;
  return true;
}

bool Sweep(const btConvexShape& shape, const btQuaternion& rotation, Vector3 from, Vector3 direction,
           float maxDistance, std::uint32_t layerMask, RaycastHit& hit, const char* what) {
  // Cleared before any early return, so a miss never leaves an earlier hit behind.
  hit = RaycastHit{};
  if (!ValidCast(direction, maxDistance, what)) return false;
  PhysicsWorld* world = ReadyWorld();
  if (!world) return false;
  const Vector3 to = from + direction * maxDistance;
  SweepCallback cb(ToBt(from), ToBt(to), layerMask);
  // Both ends have the same rotation, so the shape slides without turning.
  WorldAccess::Bullet(*world).convexSweepTest(&shape, btTransform(rotation, ToBt(from)),
                                              btTransform(rotation, ToBt(to)), cb);
  if (!cb.hasHit()) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
  // The fraction is of the clamped length and `direction` is a unit vector, so 0.25 of 40 is 10
  // units of travel.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = WorldAccess::ColliderOf(*world, cb.m_hitCollisionObject, cb.part);
  return true;
}

}  // namespace

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit) {
  hit = RaycastHit{};
  if (!ValidCast(direction, maxDistance, "Raycast")) return false;
  PhysicsWorld* world = ReadyWorld();
  if (!world) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
  RayCallback cb(from, to, layerMask);
  WorldAccess::Bullet(*world).rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = WorldAccess::ColliderOf(*world, cb.m_collisionObject, cb.part);
  return true;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit& hit) {
  const btSphereShape sphere(std::abs(radius));
  return Sweep(sphere, btQuaternion::getIdentity(), origin, direction, maxDistance, layerMask, hit,
               "SphereCast");
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, float maxDistance,
                          std::uint32_t layerMask, RaycastHit& hit) {
  const Vector3 axis = point2 - point1;
  const float length = axis.Magnitude();
  // btCapsuleShape takes the distance between the cap centres, which is what `length` is.
  const btCapsuleShape capsule(std::abs(radius), length);
  // Bullet's capsule runs along Y: turn Y onto the axis between the cap centres.
  btQuaternion rotation = btQuaternion::getIdentity();
  // When the two points coincide the capsule is a sphere and needs no rotation.
  if (length > 1e-6f) {
    const btVector3 from(0, 1, 0), to = ToBt(axis / length);
    const btVector3 c = from.cross(to);
    const float d = from.dot(to);
    // Pointing straight down, the cross product and 1 + d both vanish and give no axis, so a half
    // turn about X is used.
    if (d < -0.9999f) {
      rotation = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    } else {
      // The cross product with 1 + dot, normalised, is the shortest turn from one unit vector to
      // the other. For an axis along +X, c is (0, 0, -1) and d is 0, which gives -90 degrees about
      // Z.
      rotation = btQuaternion(c.x(), c.y(), c.z(), 1 + d).normalized();
    }
  }
  // Bullet centres the capsule on its origin, so the sweep starts midway between the two points.
  return Sweep(capsule, rotation, (point1 + point2) * 0.5f, direction, maxDistance, layerMask, hit,
               "CapsuleCast");
}

}  // namespace engine
