#pragma once
// The physics world of one runtime: a Bullet world stepped exactly once per physics tick, after
// which dynamic bodies move their transforms and trigger reports go out. Created at the first use
// per runtime and owned by the runtime, which ends it after the scene's objects.
// Structural changes (colliders or bodies added) apply before the next step or query; removals apply
// at once, never from inside Bullet. Colliders and bodies watch their transforms, so a flush syncs only
// what moved, was re-parented or changed layer since the last one, and the trigger pass visits only
// volumes that something overlaps: scenery at rest costs nothing per step.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform_watcher.h"
#include "engine/math/vector.h"

class btCollisionObject;
class btPersistentManifold;
template <typename T>
class btAlignedObjectArray;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class ITriggerHandler;
class Rigidbody;
class Runtime;
class SceneObject;
namespace physics_detail {
struct WorldAccess;
}

class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;

  /// The world of `runtime`, created (and hooked into its physics ticks) on first use.
  static PhysicsWorld& Of(Runtime& runtime);
  /// The world of the current runtime; nullptr (logged) when no runtime is running.
  static PhysicsWorld* Current();
  /// The existing world of the current runtime, or nullptr; never creates one.
  static PhysicsWorld* Existing();

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// m/s^2; default (0, -9.81, 0).
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  /// Layers 0..31; out-of-range layers are logged and ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Layers that `layer` collides with, as bits.
  std::uint32_t CollisionMask(int layer) const;

  /// One fixed step: pending changes, code-moved transforms to bodies, one Bullet step, bodies to
  /// transforms, trigger reports. The runtime calls it after every physics tick.
  void Step();
  /// Applies pending structural changes and code-moved transforms (queries call it).
  void Flush();

  /// Bullet's own step alone (no syncing, no trigger reports), for benchmarks that weigh the host's
  /// work against the library's.
  void StepBulletOnly(float dt);

  // For colliders and bodies.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  /// Kinematic, gravity or rotation settings changed.
  void BodyFlagsChanged(Rigidbody& rb);
  /// The transform of a collider or body changed (told by its watcher).
  void Noticed(Collider& c, TransformWatcher::Change change);
  void Noticed(Rigidbody& rb);

 private:
  struct Contact {
    InstanceId trigger, other;
    Collider* triggerCollider;
    Collider* otherCollider;
    bool operator<(const Contact& o) const {
      return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
    bool operator==(const Contact& o) const { return trigger == o.trigger && other == o.other; }
  };
  enum class Report { Enter, Stay, Exit };

  // The casts (physics.cpp) query the Bullet world directly; the benchmarks' bare copy reads it.
  friend struct physics_detail::WorldAccess;
  friend class BareWorld;
  // Keeps paired_ as Bullet adds and removes the pairs of volumes.
  struct PairTracker;

  PhysicsWorld();
  /// The collider behind a Bullet object (and a compound part index), or nullptr.
  Collider* ColliderOf(const btCollisionObject* object, int part) const;
  Rigidbody* OwnerOf(const Collider& c) const;
  void Attach(Collider& c);
  void Detach(Collider& c);
  void RebuildBody(Rigidbody& rb);
  void ApplyBodyFlags(Rigidbody& rb);
  void AddToBullet(btCollisionObject& o, int layer, bool body);
  void RemoveFromBullet(btCollisionObject& o, bool body);
  /// Sleeping bodies touching the object's broadphase box are to wake before the next step.
  void WakeAround(const btCollisionObject& o);
  void WakeTouched();
  void ApplyStructure();
  void CheckOwnersBelow(SceneObject& root);
  void QueueSync(Collider& c);
  void QueueOwnerCheck(Collider& c);
  void Unqueue(Collider& c);
  void PairsChanged(Collider& trigger, int pairs);
  void SyncCollider(Collider& c);
  void SyncBody(Rigidbody& rb);
  void SyncToBullet();
  void SyncFromBullet();
  void FindContacts();
  void Deliver(Report report, const Contact& contact);
  bool Registered(InstanceId id, const Collider* c) const;
  static btTransform PoseOf(const Collider& c);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<PairTracker> ghostCallback_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  Vector3 gravity_{0, -9.81f, 0};
  std::array<std::uint32_t, kLayerCount> masks_{};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  bool structureDirty_ = false;
  // What changed since the last flush; each entry knows its slot.
  std::vector<Collider*> movedColliders_;
  std::vector<Rigidbody*> movedBodies_;
  // Colliders whose owning body is to be looked for again (added, re-parented, a body came or went).
  std::vector<Collider*> ownerChecks_;
  // Volumes with at least one pair in the broadphase: the only ones the trigger pass visits.
  std::vector<Collider*> paired_;
  // Dynamic bodies asleep after the last step (fewer once some woke), and the boxes of scenery that
  // went or moved since, around which they wake: kept until the step, so tearing a world down costs
  // nothing here.
  int sleepers_ = 0;
  std::vector<std::pair<Vector3, Vector3>> wakeBoxes_;
  std::vector<Contact> contacts_, next_;
  // Scratch of the contact pass, kept so that a warm step allocates nothing.
  std::unique_ptr<btAlignedObjectArray<btPersistentManifold*>> manifolds_;
  std::vector<std::pair<Report, Contact>> reports_;
  std::vector<ITriggerHandler*> handlers_;
  std::vector<Collider*> against_;
  std::vector<Contact> gone_;
  std::vector<Collider*> belowScratch_;
  mutable std::vector<Rigidbody*> ownerScratch_;
};

}  // namespace engine
