/*
 * Registers the link with the current NavigationWorld on creation, gives its ends in world space,
 * and passes on enabling, disabling and removal while world_ is set.
 */
#include "engine/navigation/nav_mesh_link.h"

#include "engine/core/transform.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

NavMeshLink::~NavMeshLink() {
  if (world_) world_->RemoveLink(*this);
}

Vector3 NavMeshLink::WorldStart() const { return transform().TransformPoint(startPoint); }

Vector3 NavMeshLink::WorldEnd() const { return transform().TransformPoint(endPoint); }

void NavMeshLink::OnCreate() {
  // With no current world the link is not registered here.
  if (NavigationWorld* world = NavigationWorld::Current()) world->AddLink(*this);
}

void NavMeshLink::OnEnable() {
  if (world_) world_->LinkEnabledChanged(*this);
}

void NavMeshLink::OnDisable() {
  if (world_) world_->LinkEnabledChanged(*this);
}

void NavMeshLink::OnDestroy() {
  if (world_) world_->RemoveLink(*this);
}

}  // namespace engine
