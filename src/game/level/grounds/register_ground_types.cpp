/*
 * Registers six component types under strings spelled exactly like their class names.
 */
#include "game/level/grounds/register_ground_types.h"

#include "engine/assets/type_registry.h"
#include "game/level/grounds/disable_object_ground_s.h"
#include "game/level/grounds/disapear_ground_s.h"
#include "game/level/grounds/glass_s.h"
#include "game/level/grounds/ice_ground.h"
#include "game/level/grounds/kinematic_group.h"
#include "game/level/grounds/trap_ground_s.h"

namespace Game {

// Each type is listed by hand, so a new ground needs its own include and line here. The string has
// to keep the class's odd spelling to stay equal to its name.
void RegisterGroundTypes() {
  engine::TypeRegistry::RegisterComponent<TrapGroundS>("TrapGroundS");
  engine::TypeRegistry::RegisterComponent<GlassS>("GlassS");
  engine::TypeRegistry::RegisterComponent<IceGround>("IceGround");
  engine::TypeRegistry::RegisterComponent<DisapearGroundS>("DisapearGroundS");
  engine::TypeRegistry::RegisterComponent<DisableObjectGroundS>("DisableObjectGroundS");
  engine::TypeRegistry::RegisterComponent<KinematicGroup>("KinematicGroup");
}

}  // namespace Game
