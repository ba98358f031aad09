/*
 * Adds the surface to the current NavigationWorld on creation, then reports enabling, disabling
 * and removal to it; while world_ is null those later calls do nothing.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/navigation/navigation_world.h"

namespace engine {

NavMeshSurface::~NavMeshSurface() {
  if (world_) world_->RemoveSurface(*this);
}

void NavMeshSurface::OnCreate() {
  if (NavigationWorld* world = NavigationWorld::Current()) world->AddSurface(*this);
}

void NavMeshSurface::OnEnable() {
  if (world_) world_->SurfaceEnabledChanged(*this);
}

void NavMeshSurface::OnDisable() {
  if (world_) world_->SurfaceEnabledChanged(*this);
}

void NavMeshSurface::OnDestroy() {
  if (world_) world_->RemoveSurface(*this);
}

}  // namespace engine
