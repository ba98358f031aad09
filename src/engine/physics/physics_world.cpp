#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_handler.h"

namespace engine {
namespace {

using physics_detail::FromBt;
using physics_detail::ToBt;

// Bullet user index: what the user pointer of a collision object points at.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

btTransform PoseOf(const Transform& t) {
  Vector3 p, s;
  Quaternion q;
  t.GetWorldPose(p, q, s);
  return btTransform(ToBt(q), ToBt(p));
}

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

// A volume without a body of its own that rests on or among scenery would otherwise cost a contact
// test against every piece it overlaps on every step, for reports that are never sent: keep only the
// pairs that can collide or report (the same rule FindContacts applies).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const bool volumeA = btGhostObject::upcast(oa) != nullptr, volumeB = btGhostObject::upcast(ob) != nullptr;
    // Solids touch only where one side is simulated: kinematic bodies and scenery never push each
    // other, and Bullet would still test every such pair on every step (a moving platform over the
    // road, a crate resting on scenery).
    if (!volumeA && !volumeB) return Simulated(oa) || Simulated(ob);
    if (volumeA && volumeB) return false;
    return Moves(volumeA ? oa : ob) || Moves(volumeA ? ob : oa);
  }
  static bool Simulated(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return false;
    if (o->getUserIndex() != kBodyObject) return true;  // not ours: keep
    return !o->isStaticOrKinematicObject();
  }
  // A rigid body, or a volume carried by one; static scenery and free volumes do not.
  static bool Moves(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return true;
    if (o->getUserIndex() != kColliderObject) return true;  // not ours: keep
    return static_cast<const Collider*>(o->getUserPointer())->attachedRigidbody() != nullptr;
  }
};

// Lists whose members know their place, so leaving costs O(1) whatever the size.
template <class T>
void AddToSlotList(std::vector<T*>& list, T& item, int T::*slot) {
  if (item.*slot >= 0) return;
  item.*slot = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RemoveFromSlotList(std::vector<T*>& list, T& item, int T::*slot) {
  const int at = item.*slot;
  if (at < 0) return;
  item.*slot = -1;
  T* last = list.back();
  list.pop_back();
  if (last != &item) {
    list[static_cast<std::size_t>(at)] = last;
    last->*slot = at;
  }
}

}  // namespace

struct PhysicsWorld::PairTracker : btGhostPairCallback {
  explicit PairTracker(PhysicsWorld& w) : world(w) {}
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    btGhostPairCallback::addOverlappingPair(a, b);
    Count(a);
    Count(b);
    return nullptr;
  }
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* d) override {
    btGhostPairCallback::removeOverlappingPair(a, b, d);
    Count(a);
    Count(b);
    return nullptr;
  }
  void Count(btBroadphaseProxy* proxy) const {
    btGhostObject* ghost = btGhostObject::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!ghost || ghost->getUserIndex() != kColliderObject) return;
    world.PairsChanged(*static_cast<Collider*>(ghost->getUserPointer()), ghost->getNumOverlappingObjects());
  }
  PhysicsWorld& world;
};

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  if (PhysicsWorld* world = runtime.physicsWorld()) return *world;
  runtime.physics_.reset(new PhysicsWorld());
  PhysicsWorld* world = runtime.physics_.get();
  runtime.AddPhysicsService([world] { world->Step(); });
  return *world;
}

PhysicsWorld* PhysicsWorld::Current() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Log::Error("Physics: no runtime is running; the collider or body stays out of any world");
    return nullptr;
  }
  return &Of(*runtime);
}

PhysicsWorld* PhysicsWorld::Existing() {
  const Runtime* runtime = Runtime::Current();
  return runtime ? runtime->physicsWorld() : nullptr;
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostCallback_(std::make_unique<PairTracker>(*this)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
  pairFilter_ = std::make_unique<PairFilter>();
  manifolds_ = std::make_unique<btManifoldArray>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
  world_->setGravity(ToBt(gravity_));
  // Scenery that code moves updates its own box (SyncToBullet); the rest never changes.
  world_->setForceUpdateAllAabbs(false);
  masks_.fill(~0u);
  // The contact pass's and the wake pass's lists, roomy enough for a ride's busiest step, so that
  // their first growth is not in a frame of play.
  constexpr std::size_t kContactRoom = 64;
  contacts_.reserve(kContactRoom);
  next_.reserve(kContactRoom);
  reports_.reserve(kContactRoom);
  gone_.reserve(kContactRoom);
  against_.reserve(kContactRoom);
  handlers_.reserve(kContactRoom);
  wakeBoxes_.reserve(kContactRoom);
  manifolds_->reserve(kContactRoom);
}

PhysicsWorld::~PhysicsWorld() {
  for (Rigidbody* rb : bodies_) {
    if (rb->inBullet_) RemoveFromBullet(*rb->body_, true);
    rb->inBullet_ = false;
    rb->parts_.clear();
    rb->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->object_) RemoveFromBullet(*c->object_, false);
    c->object_.reset();
    c->owner_ = nullptr;
    c->world_ = nullptr;
    c->worldSlot_ = c->syncSlot_ = c->pairedSlot_ = -1;
    c->ownerCheck_ = false;
    if (Transform* t = c->watched()) t->Unwatch(*c);
  }
  for (Rigidbody* rb : bodies_) {
    rb->worldSlot_ = rb->syncSlot_ = -1;
    if (Transform* t = rb->watched()) t->Unwatch(*rb);
  }
}

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) ApplyBodyFlags(*rb);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("Physics.IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must be 0..31; ignored");
    return;
  }
  if (ignore) {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
  // Re-filter every proxy: existing pairs of the two layers must go.
  for (Collider* c : colliders_) {
    c->layer_ = -1;
    QueueSync(*c);
  }
  for (Rigidbody* rb : bodies_) {
    rb->layer_ = -1;
    AddToSlotList(movedBodies_, *rb, &Rigidbody::syncSlot_);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (masks_[a] & (1u << b)) == 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const { return ValidLayer(layer) ? masks_[layer] : 0; }

// --- registration ---------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.owner_ = nullptr;
  AddToSlotList(colliders_, c, &Collider::worldSlot_);
  // Every collider may move in one frame: the list of moved ones has their room from the start.
  if (movedColliders_.capacity() < colliders_.size()) movedColliders_.reserve(colliders_.capacity());
  if (paired_.capacity() < colliders_.size()) paired_.reserve(colliders_.capacity());
  c.transform().Watch(c);
  QueueOwnerCheck(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  Detach(c);
  Unqueue(c);
  RemoveFromSlotList(colliders_, c, &Collider::worldSlot_);
  if (Transform* t = c.watched()) t->Unwatch(c);
  c.world_ = nullptr;
  // A collider leaving a volume (disabled, deactivated or destroyed) reports its exit now, while it is
  // still alive. The scratch list is a stack: a handler may remove another collider from inside.
  const std::size_t base = gone_.size();
  const InstanceId id = c.GetInstanceID();
  std::erase_if(contacts_, [&](const Contact& k) {
    if (k.trigger != id && k.other != id) return false;
    gone_.push_back(k);
    return true;
  });
  for (std::size_t i = base; i < gone_.size(); ++i) {
    const Contact k = gone_[i];
    Deliver(Report::Exit, k);
  }
  gone_.resize(base);
  // Kept through the exits so that handlers on the body's object hear them too.
  if (!c.world_) c.owner_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  rb.partsDirty_ = true;
  rb.stamp_ = ~0ull;
  AddToSlotList(bodies_, rb, &Rigidbody::worldSlot_);
  if (movedBodies_.capacity() < bodies_.size()) movedBodies_.reserve(bodies_.capacity());
  rb.transform().Watch(rb);
  structureDirty_ = true;
  // It may be the nearest body of colliders below it.
  CheckOwnersBelow(rb.sceneObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  // Only colliders below a body can be its parts or carried volumes.
  std::vector<Collider*>& below = belowScratch_;
  below.clear();
  rb.sceneObject().GetComponentsInChildren<Collider>(below, true);
  for (Collider* c : below) {
    if (c->world_ != this || c->owner_ != &rb) continue;
    Detach(*c);
    c->owner_ = nullptr;
    QueueOwnerCheck(*c);
  }
  if (rb.inBullet_ && !rb.isKinematic_ && !rb.body_->isActive() && sleepers_ > 0) --sleepers_;
  if (rb.inBullet_) RemoveFromBullet(*rb.body_, true);
  rb.inBullet_ = false;
  rb.parts_.clear();
  rb.world_ = nullptr;
  RemoveFromSlotList(bodies_, rb, &Rigidbody::worldSlot_);
  RemoveFromSlotList(movedBodies_, rb, &Rigidbody::syncSlot_);
  if (Transform* t = rb.watched()) t->Unwatch(rb);
  structureDirty_ = true;
}

void PhysicsWorld::CheckOwnersBelow(SceneObject& root) {
  std::vector<Collider*>& below = belowScratch_;
  below.clear();
  root.GetComponentsInChildren<Collider>(below, true);
  for (Collider* c : below) {
    if (c->world_ == this) QueueOwnerCheck(*c);
  }
}

void PhysicsWorld::QueueSync(Collider& c) { AddToSlotList(movedColliders_, c, &Collider::syncSlot_); }

void PhysicsWorld::QueueOwnerCheck(Collider& c) {
  if (c.ownerCheck_) return;
  c.ownerCheck_ = true;
  ownerChecks_.push_back(&c);
}

void PhysicsWorld::Unqueue(Collider& c) {
  RemoveFromSlotList(movedColliders_, c, &Collider::syncSlot_);
  RemoveFromSlotList(paired_, c, &Collider::pairedSlot_);
  if (c.ownerCheck_) {
    c.ownerCheck_ = false;
    std::erase(ownerChecks_, &c);
  }
}

void PhysicsWorld::Noticed(Collider& c, TransformWatcher::Change change) {
  if (c.world_ != this) return;
  QueueSync(c);
  if (change == TransformWatcher::Change::Reparented) QueueOwnerCheck(c);
}

void PhysicsWorld::Noticed(Rigidbody& rb) {
  if (rb.world_ == this) AddToSlotList(movedBodies_, rb, &Rigidbody::syncSlot_);
}

void PhysicsWorld::PairsChanged(Collider& trigger, int pairs) {
  if (pairs > 0) {
    if (trigger.world_ == this) AddToSlotList(paired_, trigger, &Collider::pairedSlot_);
  } else {
    RemoveFromSlotList(paired_, trigger, &Collider::pairedSlot_);
  }
}

void PhysicsWorld::BodyFlagsChanged(Rigidbody& rb) {
  if (rb.world_ != this || !rb.inBullet_) return;
  // Bullet files static and moving bodies apart: re-add so the change takes.
  RemoveFromBullet(*rb.body_, true);
  ApplyBodyFlags(rb);
  AddToBullet(*rb.body_, rb.sceneObject().layer(), true);
}

Rigidbody* PhysicsWorld::OwnerOf(const Collider& c) const {
  if (!c.convex()) return nullptr;
  std::vector<Rigidbody*>& found = ownerScratch_;
  for (const SceneObject* o = &c.sceneObject(); o; o = o->parent()) {
    found.clear();
    o->GetComponents<Rigidbody>(found);
    for (Rigidbody* rb : found) {
      if (rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
  if (c.owner_ && !c.isTrigger) {
    c.owner_->parts_.push_back(&c);
    c.owner_->partsDirty_ = true;
    return;
  }
  c.builtScale_ = c.transform().lossyScale();
  c.shape_ = c.BuildShape(c.builtScale_);
  c.shape_->setUserPointer(&c);
  if (c.isTrigger) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.object_ = std::move(ghost);
  } else {
    c.object_ = std::make_unique<btCollisionObject>();
  }
  c.object_->setCollisionShape(c.shape_.get());
  c.object_->setUserIndex(kColliderObject);
  c.object_->setUserPointer(&c);
  c.object_->setWorldTransform(PoseOf(c));
  if (c.isTrigger && c.owner_) {
    c.object_->setActivationState(DISABLE_DEACTIVATION);
  } else if (c.isTrigger) {
    // A free volume is scenery too: Bullet need not refresh its box every step (SyncToBullet moves
    // it), and bodies never sleep, so its pairs with them are still tested.
    c.object_->setActivationState(ISLAND_SLEEPING);
  } else {
    // Asleep and static: pairs of two scenery pieces are never tested, only those with a moving body.
    c.object_->setCollisionFlags(c.object_->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    c.object_->setActivationState(ISLAND_SLEEPING);
  }
  c.stamp_ = c.transform().changeStamp();
  c.layer_ = c.sceneObject().layer();
  AddToBullet(*c.object_, c.layer_, false);
}

void PhysicsWorld::Detach(Collider& c) {
  if (c.object_) {
    RemoveFromBullet(*c.object_, false);
    RemoveFromSlotList(paired_, c, &Collider::pairedSlot_);
    c.object_.reset();
  } else if (c.owner_) {
    Rigidbody& rb = *c.owner_;
    if (rb.compound_ && c.shape_) rb.compound_->removeChildShape(c.shape_.get());
    std::erase(rb.parts_, &c);
    rb.partsDirty_ = true;
    structureDirty_ = true;
  }
  c.shape_.reset();
}

void PhysicsWorld::AddToBullet(btCollisionObject& o, int layer, bool body) {
  if (!ValidLayer(layer)) layer = 0;
  const int group = static_cast<int>(1u << layer);
  const int mask = static_cast<int>(masks_[layer]);
  if (body) {
    world_->addRigidBody(static_cast<btRigidBody*>(&o), group, mask);
  } else {
    world_->addCollisionObject(&o, group, mask);
  }
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (sleepers_ > 0 && proxy) wakeBoxes_.emplace_back(FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax));
}

void PhysicsWorld::WakeTouched() {
  if (wakeBoxes_.empty()) return;
  struct Waker : btBroadphaseAabbCallback {
    int& sleepers;
    explicit Waker(int& s) : sleepers(s) {}
    bool process(const btBroadphaseProxy* p) override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject() && !o->isActive()) {
        o->activate(true);
        --sleepers;
      }
      return true;
    }
  } waker{sleepers_};
  for (const auto& [low, high] : wakeBoxes_) {
    if (sleepers_ <= 0) break;
    broadphase_->aabbTest(ToBt(low), ToBt(high), waker);
  }
  wakeBoxes_.clear();
}

void PhysicsWorld::RemoveFromBullet(btCollisionObject& o, bool body) {
  // What rested on it must not stay asleep in the air.
  WakeAround(o);
  if (body) {
    world_->removeRigidBody(static_cast<btRigidBody*>(&o));
  } else {
    world_->removeCollisionObject(&o);
  }
}

btTransform PhysicsWorld::PoseOf(const Collider& c) {
  Vector3 p, s;
  Quaternion q;
  c.transform().GetWorldPose(p, q, s);
  return btTransform(ToBt(q), ToBt(p + q * Vector3::Scale(c.center, s)));
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  if (rb.inBullet_) RemoveFromBullet(*rb.body_, true);
  auto compound = std::make_unique<btCompoundShape>();
  const btTransform bodyPose = engine::PoseOf(rb.transform());
  const btTransform toLocal = bodyPose.inverse();
  for (Collider* c : rb.parts_) {
    c->builtScale_ = c->transform().lossyScale();
    c->shape_ = c->BuildShape(c->builtScale_);
    c->shape_->setUserPointer(c);
    compound->addChildShape(toLocal * PoseOf(*c), c->shape_.get());
  }
  rb.body_->setCollisionShape(compound.get());
  rb.compound_ = std::move(compound);
  rb.body_->setWorldTransform(bodyPose);
  rb.body_->setInterpolationWorldTransform(bodyPose);
  rb.motion_->setWorldTransform(bodyPose);
  rb.stamp_ = rb.transform().changeStamp();
  rb.layer_ = rb.sceneObject().layer();
  rb.partsDirty_ = false;
  ApplyBodyFlags(rb);
  AddToBullet(*rb.body_, rb.layer_, true);
  rb.inBullet_ = true;
}

void PhysicsWorld::ApplyBodyFlags(Rigidbody& rb) {
  btRigidBody& b = *rb.body_;
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.setCollisionFlags(flags);
    float mass = rb.mass;
    if (!(mass > 0)) {
      Log::Error("Rigidbody on '" + rb.name() + "': mass " + std::to_string(rb.mass) +
                 " must be > 0; using 1");
      mass = 1;
    }
    btVector3 inertia(mass, mass, mass);
    if (rb.compound_ && rb.compound_->getNumChildShapes() > 0)
      rb.compound_->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
  }
  b.updateInertiaTensor();
  b.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  if (rb.useGravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(gravity_));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  if (rb.isKinematic_) {
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
  }
}

// --- stepping -------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
  ApplyStructure();
  SyncToBullet();
  // Colliders re-parented under a body were found by the sync.
  ApplyStructure();
}

void PhysicsWorld::ApplyStructure() {
  if (ownerChecks_.empty() && !structureDirty_) return;
  // Attach and Detach never queue checks, so the list holds still while it is walked.
  for (Collider* c : ownerChecks_) {
    c->ownerCheck_ = false;
    Rigidbody* owner = OwnerOf(*c);
    if (owner == c->owner_ && (c->object_ || (c->owner_ && !c->isTrigger))) continue;
    Detach(*c);
    c->owner_ = owner;
    Attach(*c);
  }
  ownerChecks_.clear();
  structureDirty_ = false;
  for (Rigidbody* rb : bodies_) {
    if (rb->partsDirty_) RebuildBody(*rb);
  }
}

void PhysicsWorld::SyncCollider(Collider& c) {
  // Parts move with their body.
  if (!c.object_) return;
  const std::uint64_t stamp = c.transform().changeStamp();
  if (stamp != c.stamp_) {
    c.stamp_ = stamp;
    const Vector3 scale = c.transform().lossyScale();
    if (!(scale == c.builtScale_)) {
      c.builtScale_ = scale;
      c.shape_ = c.BuildShape(scale);
      c.shape_->setUserPointer(&c);
      c.object_->setCollisionShape(c.shape_.get());
    }
    c.object_->setWorldTransform(PoseOf(c));
    // A coin or sphere spinning in place keeps its box: leaving the broadphase alone keeps it out of
    // Bullet's set of moving proxies, which is tested against the whole world every step.
    btVector3 low, high;
    c.object_->getCollisionShape()->getAabb(c.object_->getWorldTransform(), low, high);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
    if (!proxy || !(proxy->m_aabbMin == low - margin) || !(proxy->m_aabbMax == high + margin)) {
      // Bodies resting on scenery that moves wake where it was and where it now is.
      if (!c.isTrigger) WakeAround(*c.object_);
      world_->updateSingleAabb(c.object_.get());
      if (!c.isTrigger) WakeAround(*c.object_);
    }
  }
  const int layer = c.sceneObject().layer();
  if (layer != c.layer_) {
    c.layer_ = layer;
    RemoveFromBullet(*c.object_, false);
    AddToBullet(*c.object_, layer, false);
  }
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  if (!rb.inBullet_) return;
  const std::uint64_t stamp = rb.transform().changeStamp();
  if (stamp != rb.stamp_) {
    rb.stamp_ = stamp;
    const btTransform pose = engine::PoseOf(rb.transform());
    rb.motion_->setWorldTransform(pose);
    rb.body_->setWorldTransform(pose);
    // A kinematic body keeps its old pose as the start of the move, so it pushes what it meets.
    if (!rb.isKinematic_) {
      rb.body_->setInterpolationWorldTransform(pose);
      rb.body_->activate(true);
    }
    world_->updateSingleAabb(rb.body_.get());
  }
  const int layer = rb.sceneObject().layer();
  if (layer != rb.layer_) {
    rb.layer_ = layer;
    RemoveFromBullet(*rb.body_, true);
    AddToBullet(*rb.body_, layer, true);
  }
}

void PhysicsWorld::SyncToBullet() {
  // Syncing moves no transform, so nothing joins the lists while they are walked.
  for (Collider* c : movedColliders_) {
    c->syncSlot_ = -1;
    SyncCollider(*c);
  }
  movedColliders_.clear();
  for (Rigidbody* rb : movedBodies_) {
    rb->syncSlot_ = -1;
    SyncBody(*rb);
  }
  movedBodies_.clear();
}

void PhysicsWorld::Step() {
  Flush();
  WakeTouched();
  const float dt = Time::fixedDeltaTime();
  world_->stepSimulation(dt, 0, dt);
  SyncFromBullet();
  FindContacts();
}

void PhysicsWorld::StepBulletOnly(float dt) { world_->stepSimulation(dt, 0, dt); }

void PhysicsWorld::SyncFromBullet() {
  sleepers_ = 0;
  for (Rigidbody* rb : bodies_) {
    if (!rb->inBullet_ || rb->isKinematic_) continue;
    // A sleeping body did not move.
    if (!rb->body_->isActive()) {
      ++sleepers_;
      continue;
    }
    const btTransform& pose = rb->body_->getWorldTransform();
    rb->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    rb->stamp_ = rb->transform().changeStamp();
  }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int part) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
  const btCompoundShape* compound = rb->compound_.get();
  if (!compound || compound->getNumChildShapes() == 0) return nullptr;
  if (part < 0 || part >= compound->getNumChildShapes()) part = 0;
  return static_cast<Collider*>(compound->getChildShape(part)->getUserPointer());
}

void PhysicsWorld::FindContacts() {
  next_.clear();
  btManifoldArray& manifolds = *manifolds_;
  for (Collider* c : paired_) {
    auto* ghost = static_cast<btPairCachingGhostObject*>(c->object_.get());
    btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair* pair =
          broadphase_->getOverlappingPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
      if (!pair || !pair->m_algorithm) continue;
      manifolds.resize(0);
      pair->m_algorithm->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        const bool ghostFirst = manifold->getBody0() == ghost;
        const btCollisionObject* otherObject = ghostFirst ? manifold->getBody1() : manifold->getBody0();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
          const btManifoldPoint& pt = manifold->getContactPoint(p);
          if (pt.getDistance() >= 0) continue;
          Collider* other = ColliderOf(otherObject, ghostFirst ? pt.m_index1 : pt.m_index0);
          // Two volumes never report each other, and nothing static reports against the static.
          if (!other || other == c || other->isTrigger) continue;
          if (!c->owner_ && !other->owner_) continue;
          next_.push_back({c->GetInstanceID(), other->GetInstanceID(), c, other});
        }
      }
    }
  }
  std::sort(next_.begin(), next_.end());
  next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

  // Merge the sorted sets into reports; the handlers run after the new set is in place, so that
  // colliders they disable report their exits against it.
  std::vector<std::pair<Report, Contact>>& reports = reports_;
  reports.clear();
  std::size_t a = 0, b = 0;
  while (a < contacts_.size() || b < next_.size()) {
    if (b == next_.size() || (a < contacts_.size() && contacts_[a] < next_[b])) {
      reports.emplace_back(Report::Exit, contacts_[a++]);
    } else if (a == contacts_.size() || next_[b] < contacts_[a]) {
      reports.emplace_back(Report::Enter, next_[b++]);
    } else {
      reports.emplace_back(Report::Stay, next_[b++]);
      ++a;
    }
  }
  contacts_.swap(next_);
  // Handlers never step the world, so nothing refills the list while it is walked.
  for (const auto& [report, contact] : reports) Deliver(report, contact);
}

bool PhysicsWorld::Registered(InstanceId id, const Collider* c) const {
  return Object::Find(id) == c && c->world_ == this;
}

void PhysicsWorld::Deliver(Report report, const Contact& k) {
  // An exit may name a collider that has just left the world; enter and stay need both present.
  if (Object::Find(k.trigger) != k.triggerCollider || Object::Find(k.other) != k.otherCollider) return;
  auto current = [&] {
    return report == Report::Exit ||
           (Registered(k.trigger, k.triggerCollider) && Registered(k.other, k.otherCollider));
  };
  if (!current()) return;
  // The scratch lists are shared as a stack: a handler that disables a collider delivers its exits from
  // inside this call, on top of this call's entries, and takes them off again before returning here.
  std::vector<ITriggerHandler*>& handlers = handlers_;
  std::vector<Collider*>& against = against_;
  const std::size_t base = handlers.size();
  struct Unwind {
    std::vector<ITriggerHandler*>& h;
    std::vector<Collider*>& a;
    std::size_t size;
    ~Unwind() {
      h.resize(size);
      a.resize(size);
    }
  } unwind{handlers, against, base};
  auto collect = [&](Collider& self, Collider& other) {
    SceneObject* objects[2] = {&self.sceneObject(), nullptr};
    if (self.attachedRigidbody() && &self.attachedRigidbody()->sceneObject() != objects[0])
      objects[1] = &self.attachedRigidbody()->sceneObject();
    for (SceneObject* o : objects) {
      if (!o) continue;
      o->GetComponents<ITriggerHandler>(handlers);
      against.resize(handlers.size(), &other);
    }
  };
  collect(*k.triggerCollider, *k.otherCollider);
  collect(*k.otherCollider, *k.triggerCollider);
  const std::size_t end = handlers.size();
  for (std::size_t i = base; i < end; ++i) {
    // A handler that disabled either collider has already sent the exit: no late enter or stay.
    if (!current()) return;
    switch (report) {
      case Report::Enter:
        handlers[i]->OnTriggerEnter(*against[i]);
        break;
      case Report::Stay:
        handlers[i]->OnTriggerStay(*against[i]);
        break;
      case Report::Exit:
        handlers[i]->OnTriggerExit(*against[i]);
        break;
    }
  }
}

}  // namespace engine
