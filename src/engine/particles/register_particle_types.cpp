/*
 * Puts ParticleSystem in the component registry when called; no static initialiser here does it.
 */
#include "engine/particles/register_particle_types.h"

#include "engine/assets/type_registry.h"
#include "engine/particles/particle_system.h"

namespace engine {

void RegisterParticleTypes() { TypeRegistry::RegisterComponent<ParticleSystem>("ParticleSystem"); }

}  // namespace engine
