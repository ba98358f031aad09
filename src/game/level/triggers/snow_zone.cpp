/*
 * Exit takes back the friction that enter added, so the value must not change while the player is
 * inside.
 */
#include "game/level/triggers/snow_zone.h"

#include "game/player/player_s.h"

void SnowZone::OnPlayerEnter(PlayerS& player) { player.AddEnvironmentSpeed(friction); }

void SnowZone::OnPlayerExit(PlayerS& player) { player.RemoveEnvironmentSpeed(friction); }
