/*
 * Adds the obstacle to the current NavigationWorld, if there is one, and asks for its removal
 * while world_ is set.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/navigation_world.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
  if (world_) world_->RemoveObstacle(*this);
}

void NavMeshObstacle::OnCreate() {
  if (NavigationWorld* world = NavigationWorld::Current()) world->AddObstacle(*this);
}

void NavMeshObstacle::OnDestroy() {
  if (world_) world_->RemoveObstacle(*this);
}

}  // namespace engine
