/*
 * Asks the player to die on standing; only invincibility lets the next logics run.
 */
#include "game/level/grounds/trap_ground_s.h"

#include "game/player/player_s.h"

void TrapGroundS::OnPlayerStanding(PlayerS& player) { player.Die(true); }

bool TrapGroundS::IsSkipNextLogics(PlayerS& player) { return !player.IsInvincible(); }
