/*
 * Pairs the environment changes made on landing with their removal on exit; speed and inertiaForce
 * must stay unchanged in between.
 */
#include "game/level/grounds/ice_ground.h"

#include "game/player/player_s.h"

void IceGround::OnPlayerLanded(PlayerS& player) {
  player.AddEnvironmentSpeed(speed);
  player.AddEnvironmentInertia(inertiaForce);
}

void IceGround::OnPlayerExit(PlayerS& player) {
  player.RemoveEnvironmentSpeed(speed);
  player.RemoveEnvironmentInertia(inertiaForce);
}
