// What each booster does to the player.
#include "game/booster/kinds/double_jump_booster.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/booster/kinds/high_jump_booster.h"
#include "game/booster/kinds/recoil_booster.h"
#include "game/booster/kinds/shield_booster.h"
#include "game/character/character_graphic_s.h"
#include "game/player/player_s.h"

// Flight starts even if the graphic or FlyBike is missing; only the change of vehicle is skipped
// then.
void FlyBoosterS::Boost(PlayerS& player) {
  player.StartFly();
  if (CharacterGraphicS* graphic = player.Graphic()) {
    if (VehicleDataS* bike = FlyBike.Get()) graphic->ChangeVehicle(bike);
  }
}

// StopAllBooster also calls this for boosters that are not running, so it can come without a Boost
// before it.
void FlyBoosterS::RemoveBoost(PlayerS& player) {
  player.StopFly();
  player.ReturnDefaultBike();
}

// This pair and those below pass a plain true or false and keep no count of uses: after two Boost
// calls, a single RemoveBoost already passes false.
void HighJumpBoosterS::Boost(PlayerS& player) { player.SetHighJump(true); }
void HighJumpBoosterS::RemoveBoost(PlayerS& player) { player.SetHighJump(false); }
void DoubleJumpBoosterS::Boost(PlayerS& player) { player.SetDoubleJump(true); }
void DoubleJumpBoosterS::RemoveBoost(PlayerS& player) { player.SetDoubleJump(false); }
void RecoilBoosterS::Boost(PlayerS& player) { player.SetRecoil(true); }
void RecoilBoosterS::RemoveBoost(PlayerS& player) { player.SetRecoil(false); }
void ShieldBoosterS::Boost(PlayerS& player) { player.ToggleShield(true); }
void ShieldBoosterS::RemoveBoost(PlayerS& player) { player.ToggleShield(false); }
