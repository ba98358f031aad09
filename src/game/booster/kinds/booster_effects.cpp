// What each booster does to the player.
#include "game/booster/kinds/double_jump_booster.h"
#include "game/booster/kinds/fly_booster.h"
#include "game/booster/kinds/high_jump_booster.h"
#include "game/booster/kinds/recoil_booster.h"
#include "game/booster/kinds/shield_booster.h"
#include "game/character/character_graphic_s.h"
#include "game/player/player_s.h"

void FlyBoosterS::Boost(PlayerS& player) {
  player.StartFly();
  if (CharacterGraphicS* graphic = player.Graphic()) {
    if (VehicleDataS* bike = FlyBike.Get()) graphic->ChangeVehicle(bike);
  }
}

void FlyBoosterS::RemoveBoost(PlayerS& player) {
  player.StopFly();
  player.ReturnDefaultBike();
}

void HighJumpBoosterS::Boost(PlayerS& player) { player.HighJumpOn = true; }
void HighJumpBoosterS::RemoveBoost(PlayerS& player) { player.HighJumpOn = false; }
void DoubleJumpBoosterS::Boost(PlayerS& player) { player.DoubleJumpOn = true; }
void DoubleJumpBoosterS::RemoveBoost(PlayerS& player) { player.DoubleJumpOn = false; }
void RecoilBoosterS::Boost(PlayerS& player) { player.RecoilOn = true; }
void RecoilBoosterS::RemoveBoost(PlayerS& player) { player.RecoilOn = false; }
void ShieldBoosterS::Boost(PlayerS& player) { player.ToggleShield(true); }
void ShieldBoosterS::RemoveBoost(PlayerS& player) { player.ToggleShield(false); }
