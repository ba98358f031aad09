/*
 * Makes Animator known to the type registry under the name "Animator".
 */
#include "engine/anim/register_anim_types.h"

#include "engine/anim/animator.h"
#include "engine/assets/type_registry.h"

namespace engine {

void RegisterAnimTypes() { TypeRegistry::RegisterComponent<Animator>("Animator"); }

}  // namespace engine
