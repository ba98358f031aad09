/*
 * Maintains a second Bullet world that follows a source world and steps it on its own. Mirror()
 * walks the source's objects, matches each to an Entry by address, copies dynamic bodies' motion
 * at once and queues the rest in `moves`, `added` and `gone`. Step() works those queues off in a
 * fixed order (out, in, moved) and then steps once. Step() does not clear `moves`, so Mirror() has
 * to run before each Step().
 */
#include "engine/physics/bare_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {

struct Entry {
  const btCollisionObject* source = nullptr;
  const btCollisionShape* shape = nullptr;
  int type = 0;
  int group = 0, mask = 0;
  // Declared before `copy` so that it is destroyed after it: the body holds a raw pointer to its
  // motion state.
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btCollisionObject> copy;
  bool inWorld = false;
  unsigned seen = 0;
};

// Compares the boxes exactly, with no tolerance. If either object has no broadphase proxy the
// answer is false, which makes the caller ask for a box update.
bool SameBox(const btCollisionObject& a, const btCollisionObject& b) {
  const btBroadphaseProxy* pa = a.getBroadphaseHandle();
  const btBroadphaseProxy* pb = b.getBroadphaseHandle();
  return pa && pb && pa->m_aabbMin == pb->m_aabbMin && pa->m_aabbMax == pb->m_aabbMax;
}

// What the simulation carries from step to step; the copy starts each step where the source's ended.
void CopyMotion(const btRigidBody& from, btRigidBody& to, btDefaultMotionState& motion) {
  to.setWorldTransform(from.getWorldTransform());
  to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
  // Bullet reads a kinematic body's pose back from its motion state, so the state must agree with
  // the body.
  motion.setWorldTransform(from.getWorldTransform());
  to.setLinearVelocity(from.getLinearVelocity());
  to.setAngularVelocity(from.getAngularVelocity());
  to.setInterpolationLinearVelocity(from.getInterpolationLinearVelocity());
  to.setInterpolationAngularVelocity(from.getInterpolationAngularVelocity());
  // Forced, because setActivationState refuses to leave the states that disable deactivation or
  // simulation.
  if (to.getActivationState() != from.getActivationState())
    to.forceActivationState(from.getActivationState());
  to.setDeactivationTime(from.getDeactivationTime());
}

void CopyBodySettings(const btRigidBody& from, btRigidBody& to) {
  to.setCollisionFlags(from.getCollisionFlags());
  to.setFlags(from.getFlags());
  // Bullet stores the inverse mass but setMassProps takes the mass: inverse 0.5 becomes mass 2,
  // and inverse 0 (a body that forces cannot move) stays 0.
  const btScalar inverse = from.getInvMass();
  if (to.getInvMass() != inverse) {
    to.setMassProps(inverse > 0 ? 1 / inverse : 0, from.getLocalInertia());
    to.updateInertiaTensor();
  }
  // Must follow the mass: setGravity turns the acceleration into a force using the body's current
  // inverse mass.
  to.setGravity(from.getGravity());
  to.setAngularFactor(from.getAngularFactor());
  to.setLinearFactor(from.getLinearFactor());
}

}  // namespace

struct BareWorld::Impl {
  explicit Impl(PhysicsWorld& s) : source(s) {
    // Without this callback the pair-caching ghost objects would not be told of their overlaps.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghosts);
    // The same pair rule as the source: it is part of how the library is set up, not per-frame work.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(source.pairFilter_.get());
    world.setGravity(source.world_->getGravity());
    // The step then refreshes boxes of active objects only, which is why Step() updates the boxes
    // of moved scenery itself.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo() = source.world_->getSolverInfo();
  }
  // The world does not own its objects, and the containers below are destroyed before it, so every
  // copy has to leave while it still exists.
  ~Impl() {
    for (auto& [key, e] : entries) Remove(e);
    for (Entry& e : gone) Remove(e);
  }

  // Takes the copy out of the world without freeing it. Entries that were queued but never added
  // pass through untouched.
  void Remove(Entry& e) {
    if (!e.inWorld) return;
    if (btRigidBody* body = btRigidBody::upcast(e.copy.get())) {
      world.removeRigidBody(body);
    } else {
      world.removeCollisionObject(e.copy.get());
    }
    e.inWorld = false;
  }

  void Make(Entry& e, const btCollisionObject& from) {
    const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
    e.source = &from;
    e.shape = from.getCollisionShape();
    e.type = from.getInternalType();
    e.group = proxy ? proxy->m_collisionFilterGroup : 0;
    e.mask = proxy ? proxy->m_collisionFilterMask : 0;
    e.motion.reset();
    if (const btRigidBody* body = btRigidBody::upcast(&from)) {
      // Made before the body, whose constructor takes its starting pose from the motion state.
      e.motion = std::make_unique<btDefaultMotionState>(body->getWorldTransform());
      const btScalar inverse = body->getInvMass();
      btRigidBody::btRigidBodyConstructionInfo info(inverse > 0 ? 1 / inverse : 0, e.motion.get(),
                                                    const_cast<btCollisionShape*>(e.shape),
                                                    body->getLocalInertia());
      info.m_friction = body->getFriction();
      info.m_rollingFriction = body->getRollingFriction();
      info.m_restitution = body->getRestitution();
      info.m_linearDamping = body->getLinearDamping();
      info.m_angularDamping = body->getAngularDamping();
      info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
      info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
      auto copy = std::make_unique<btRigidBody>(info);
      CopyBodySettings(*body, *copy);
      CopyMotion(*body, *copy, *e.motion);
      e.copy = std::move(copy);
    } else {
      // Any ghost in the source becomes a pair-caching one in the copy.
      if (btGhostObject::upcast(&from)) {
        e.copy = std::make_unique<btPairCachingGhostObject>();
      } else {
        e.copy = std::make_unique<btCollisionObject>();
      }
      e.copy->setCollisionShape(const_cast<btCollisionShape*>(e.shape));
      e.copy->setCollisionFlags(from.getCollisionFlags());
      e.copy->setWorldTransform(from.getWorldTransform());
      e.copy->forceActivationState(from.getActivationState());
    }
    e.copy->setFriction(from.getFriction());
    e.copy->setRestitution(from.getRestitution());
    // The source's pair rule reads these.
    e.copy->setUserIndex(from.getUserIndex());
    e.copy->setUserPointer(from.getUserPointer());
  }

  // A different shape, type or filter calls for a new copy, while a body's pose, mass and flags
  // can be carried over to the old one. A newly created entry has no copy and so fails here.
  bool Same(const Entry& e, const btCollisionObject& from) const {
    const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
    return e.copy && e.shape == from.getCollisionShape() && e.type == from.getInternalType() && proxy &&
           e.group == proxy->m_collisionFilterGroup && e.mask == proxy->m_collisionFilterMask;
  }

  void Mirror() {
    // Entries stamped with this number were met in this walk; those with an older one have left
    // the source.
    ++generation;
    moves.clear();
    added.clear();
    // Removals still waiting because no Step() followed the last Mirror() count again; after a
    // Step() this is 0.
    changed = static_cast<int>(gone.size());
    const btCollisionObjectArray& objects = source.world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject& from = *objects[i];
      Entry& e = entries[&from];
      if (e.seen == generation) continue;
      if (!Same(e, from)) {
        // A copy that is in the world must outlive this entry until Step() removes it. One that
        // was never added is simply freed by the assignment below.
        if (e.inWorld) gone.push_back(std::move(e));
        e = Entry{};
        ++changed;
        Make(e, from);
      }
      e.seen = generation;
      if (!e.inWorld) added.push_back(&e);
      if (const btRigidBody* body = btRigidBody::upcast(&from)) {
        auto& copy = static_cast<btRigidBody&>(*e.copy);
        CopyBodySettings(*body, copy);
        if (body->isKinematicObject()) {
          // Kinematic poses are queued rather than copied, so that the cost of moving them falls
          // in Step().
          if (!(copy.getWorldTransform() == body->getWorldTransform()))
            moves.push_back({&copy, e.motion.get(), body->getWorldTransform(), true});
          if (copy.getActivationState() != body->getActivationState())
            copy.forceActivationState(body->getActivationState());
        } else {
          CopyMotion(*body, copy, *e.motion);
        }
        continue;
      }
      if (!(e.copy->getWorldTransform() == from.getWorldTransform()))
        moves.push_back({e.copy.get(), nullptr, from.getWorldTransform(), !SameBox(*e.copy, from)});
      if (e.copy->getActivationState() != from.getActivationState())
        e.copy->forceActivationState(from.getActivationState());
    }
    for (auto it = entries.begin(); it != entries.end();) {
      if (it->second.seen != generation) {
        // Only the owning pointers move, so the copy keeps the address under which the Bullet
        // world knows it.
        gone.push_back(std::move(it->second));
        it = entries.erase(it);
        ++changed;
      } else {
        ++it;
      }
    }
  }

  void Step(float dt) {
    // Removal comes before clear(), which frees the copies.
    for (Entry& e : gone) Remove(e);
    gone.clear();
    for (Entry* e : added) {
      if (btRigidBody* body = btRigidBody::upcast(e->copy.get())) {
        // addRigidBody may overwrite a body's gravity with the world's, so its own value is saved
        // and put back.
        const btVector3 gravity = body->getGravity();
        world.addRigidBody(body, e->group, e->mask);
        body->setGravity(gravity);
      } else {
        world.addCollisionObject(e->copy.get(), e->group, e->mask);
      }
      e->inWorld = true;
    }
    added.clear();
    // As a bare application moves what its code moved: kinematic bodies through their motion state
    // (Bullet takes their velocity from the move), scenery in place, and a box update where the
    // source's box changed.
    for (const Move& m : moves) {
      if (m.motion) m.motion->setWorldTransform(m.pose);
      // Needed as well as the motion state, because the box update below runs before the step
      // reads that state. The interpolation pose is left at the old place, from which Bullet
      // measures a kinematic body's velocity.
      m.object->setWorldTransform(m.pose);
      if (m.box) world.updateSingleAabb(m.object);
    }
    // Zero substeps selects Bullet's variable step: dt 0.02 runs one step of 0.02 and carries no
    // remainder over.
    world.stepSimulation(dt, 0, dt);
  }

  struct Move {
    btCollisionObject* object;
    // Null for objects that are not rigid bodies.
    btDefaultMotionState* motion;
    btTransform pose;
    bool box;
  };

  PhysicsWorld& source;
  // Declaration order matters from here to `world`: it keeps pointers to these members, so they
  // are built first and destroyed last.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghosts;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unordered_map<const btCollisionObject*, Entry> entries;
  // Points into `entries`; unordered_map keeps element addresses through a rehash, and Mirror()
  // empties this list before it erases anything.
  std::vector<Entry*> added;
  std::vector<Entry> gone;
  std::vector<Move> moves;
  unsigned generation = 0;
  int changed = 0;
};

// Queues the source's objects without adding them: objectCount() is 0 until the first Step().
BareWorld::BareWorld(PhysicsWorld& source) : impl_(std::make_unique<Impl>(source)) { impl_->Mirror(); }
BareWorld::~BareWorld() = default;
void BareWorld::Mirror() { impl_->Mirror(); }
void BareWorld::Step(float dt) { impl_->Step(dt); }
int BareWorld::objectCount() const { return impl_->world.getNumCollisionObjects(); }
int BareWorld::movedCount() const { return static_cast<int>(impl_->moves.size()); }
int BareWorld::changedCount() const { return impl_->changed; }

}  // namespace engine
