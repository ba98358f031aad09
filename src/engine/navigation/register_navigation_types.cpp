/*
 * Registers the navigation component classes with TypeRegistry, each under a string spelled like
 * its class; data that names a type depends on that string, so renaming a class here without
 * keeping its string breaks such data.
 */
#include "engine/navigation/register_navigation_types.h"

#include "engine/assets/type_registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_link.h"
#include "engine/navigation/nav_mesh_modifier.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

void RegisterNavigationTypes() {
  TypeRegistry::RegisterComponent<NavMeshSurface>("NavMeshSurface");
  TypeRegistry::RegisterComponent<NavMeshLink>("NavMeshLink");
  TypeRegistry::RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
  TypeRegistry::RegisterComponent<NavMeshModifier>("NavMeshModifier");
  TypeRegistry::RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
