/*
 * Ties each concrete collider class and the rigidbody to a name in TypeRegistry. Templates refer
 * to these strings, so a changed string must be changed in the templates that use it as well.
 */
#include "engine/physics/register_physics_types.h"

#include "engine/assets/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
  TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider");
  TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::RegisterComponent<MeshCollider>("MeshCollider");
  TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
