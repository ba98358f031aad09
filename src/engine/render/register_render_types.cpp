/*
 * Ties the rendering types to the names that authored files use for them, with assets and
 * components registered through separate calls.
 */
#include "engine/render/register_render_types.h"

#include "engine/assets/type_registry.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_renderer.h"

namespace engine {

void RegisterRenderTypes() {
  TypeRegistry::RegisterAsset<Material>("Material");
  // The name differs from the class: mesh files give their type as "Mesh", so renaming it would
  // orphan them.
  TypeRegistry::RegisterAsset<MeshAsset>("Mesh");
  TypeRegistry::RegisterComponent<MeshFilter>("MeshFilter");
  TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
  TypeRegistry::RegisterComponent<Light>("Light");
  TypeRegistry::RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace engine
