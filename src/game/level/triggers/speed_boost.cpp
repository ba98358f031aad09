/*
 * boostValue matters only when boostMax is false; the maximum takes precedence.
 */
#include "game/level/triggers/speed_boost.h"

#include "game/player/player_s.h"

void SpeedBoost::OnPlayerEnter(PlayerS& player) {
  if (boostMax) {
    player.BoostMaxSpeed();
  } else {
    player.BoostSpeed(boostValue);
  }
}
