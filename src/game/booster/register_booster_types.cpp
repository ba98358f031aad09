/*
 * Enters the booster kinds as assets, and the pickup, popup block and boost trail as components,
 * in the type registry under their class names.
 */
#include "game/booster/register_booster_types.h"

#include "engine/assets/type_registry.h"
#include "game/booster/block_popup_area_s.h"
#include "game/booster/get_booster_point_s.h"
#include "game/booster/kinds/double_jump_booster.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/booster/kinds/high_jump_booster.h"
#include "game/booster/kinds/recoil_booster.h"
#include "game/booster/kinds/shield_booster.h"
#include "game/booster/player_boost_effect.h"

void RegisterBoosterTypes() {
  using engine::TypeRegistry;
  // The name is a separate string, so renaming a class does not change the name it is registered
  // under.
  TypeRegistry::RegisterAsset<FlyBoosterS>("FlyBoosterS");
  TypeRegistry::RegisterAsset<HighJumpBoosterS>("HighJumpBoosterS");
  TypeRegistry::RegisterAsset<DoubleJumpBoosterS>("DoubleJumpBoosterS");
  TypeRegistry::RegisterAsset<RecoilBoosterS>("RecoilBoosterS");
  TypeRegistry::RegisterAsset<ShieldBoosterS>("ShieldBoosterS");
  // These sit on scene objects, unlike the data kinds above, and so go through the component call.
  TypeRegistry::RegisterComponent<GetBoosterPointS>("GetBoosterPointS");
  TypeRegistry::RegisterComponent<BlockPopupAreaS>("BlockPopupAreaS");
  TypeRegistry::RegisterComponent<PlayerBoostEffect>("PlayerBoostEffect");
}
