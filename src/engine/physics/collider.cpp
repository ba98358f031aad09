/*
 * Enters the collider in the current physics world on enable, takes it out on disable or
 * destruction, and passes transform changes on while `world_` is set.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

bool Collider::CompareTag(std::string_view tag) const { return sceneObject().CompareTag(tag); }

void Collider::OnEnable() {
  // With no current world the collider stays out, and nothing here tries again.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnTransformChange(Change change) {
  if (world_) world_->Noticed(*this, change);
}

}  // namespace engine
