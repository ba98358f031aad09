/*
 * Wraps one Bullet body whose compound shape and motion state are made with the component and live
 * as long as it does. Enabling hands the body to the current physics world; disabling or
 * destruction takes it out. In between, transform and flag changes are only reported to that
 * world, while velocities and forces go straight to Bullet. Kinematic bodies ignore such requests.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/bullet.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()), motion_(std::make_unique<btDefaultMotionState>()) {
  // Bullet keeps plain pointers to the shape and motion state, so both members are declared before
  // body_ and destroyed after it.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion_.get(), compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserIndex(2);
  // Leads from a Bullet object back to its component.
  body_->setUserPointer(this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  body_->setFriction(friction);
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnTransformChange(Change) {
  if (world_) world_->Noticed(*this);
}

void Rigidbody::ApplyFlags() {
  if (world_) world_->BodyFlagsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  ApplyFlags();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  ApplyFlags();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation = freeze;
  ApplyFlags();
}

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

// A body at rest sleeps in Bullet; whatever code asks of it wakes it (a request that changes nothing
// does not, so a body told to stay still each step may still fall asleep).
void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic_ || body_->getLinearVelocity() == ToBt(v)) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic_ || body_->getAngularVelocity() == ToBt(w)) return;
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_ || (force.x == 0 && force.y == 0 && force.z == 0)) return;
  body_->activate(true);
  // A mass of 0 or less counts as 1. Acceleration multiplies by it because Bullet divides it out
  // again: 2 m/s^2 at 3 kg is applied as 6 N.
  const float m = mass > 0 ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(ToBt(force * m));
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
      break;
  }
}

// Read from Bullet, so a transform just moved by code does not show here until the world has
// synced it.
Vector3 Rigidbody::position() const { return FromBt(body_->getWorldTransform().getOrigin()); }

}  // namespace engine
