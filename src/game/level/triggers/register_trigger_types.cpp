/*
 * Ties concrete trigger classes to the name strings under which the type registry knows them. Each
 * string equals its class name, and a new trigger needs both its include above and its own line in
 * the function to be registered here. PlayerTriggerS has no entry: its OnPlayerEnter is pure
 * virtual, so no object of it can be created.
 */
#include "game/level/triggers/register_trigger_types.h"

#include "engine/assets/type_registry.h"
#include "game/level/triggers/environment_force_s.h"
#include "game/level/triggers/hidden_trap_s.h"
#include "game/level/triggers/moving_zone_s.h"
#include "game/level/triggers/restart_trigger_s.h"
#include "game/level/triggers/snow_zone.h"
#include "game/level/triggers/speed_boost.h"
#include "game/level/triggers/spiral_sort_s.h"
#include "game/level/triggers/spring_bomb_s.h"
#include "game/level/triggers/spring_s.h"
#include "game/level/triggers/trap_s.h"
#include "game/level/triggers/watch_ads_trigger_s.h"

namespace Game {

void RegisterTriggerTypes() {
  engine::TypeRegistry::RegisterComponent<TrapS>("TrapS");
  engine::TypeRegistry::RegisterComponent<HiddenTrapS>("HiddenTrapS");
  engine::TypeRegistry::RegisterComponent<SpeedBoost>("SpeedBoost");
  engine::TypeRegistry::RegisterComponent<SnowZone>("SnowZone");
  engine::TypeRegistry::RegisterComponent<RestartTriggerS>("RestartTriggerS");
  engine::TypeRegistry::RegisterComponent<SpringS>("SpringS");
  // Has its own entry although it derives from SpringS, since an entry names exactly one class.
  engine::TypeRegistry::RegisterComponent<SpringBombS>("SpringBombS");
  engine::TypeRegistry::RegisterComponent<EnvironmentForceS>("EnvironmentForceS");
  engine::TypeRegistry::RegisterComponent<MovingZoneS>("MovingZoneS");
  engine::TypeRegistry::RegisterComponent<WatchAdsTriggerS>("WatchAdsTriggerS");
  engine::TypeRegistry::RegisterComponent<SpiralSortS>("SpiralSortS");
}

}  // namespace Game
