#include "game/level/grounds/ice_ground.h"

#include "game/player/player_s.h"

void IceGround::OnPlayerLanded(PlayerS& player) {
  player.EnvSpeed += speed;
  player.EnvInertia += inertiaForce;
}

void IceGround::OnPlayerExit(PlayerS& player) {
  player.EnvSpeed -= speed;
  player.EnvInertia -= inertiaForce;
}
