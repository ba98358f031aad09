/*
 * Enters the two joystick component types in the type registry, each under a string equal to its
 * class name.
 */
#include "engine/input/register_input_types.h"

#include "engine/assets/type_registry.h"
#include "engine/input/dynamic_joystick.h"
#include "engine/input/joystick.h"

namespace engine {

void RegisterInputTypes() {
  TypeRegistry::RegisterComponent<Joystick>("Joystick");
  TypeRegistry::RegisterComponent<DynamicJoystick>("DynamicJoystick");
}

}  // namespace engine
