/*
 * Each stay contact adds constForce times the fixed step along forward: 10 with a 0.02 s step
 * gives 0.2 per call, so the gain per second does not depend on the step length.
 */
#include "game/level/triggers/environment_force_s.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/level/triggers/player_trigger_s.h"
#include "game/player/player_s.h"

void EnvironmentForceS::OnTriggerStay(engine::Collider& other) {
  PlayerS* player = PlayerTriggerS::PlayerOf(other);
  if (!player) return;
  player->AddEnvironmentForce(transform().forward() * (constForce * engine::Time::fixedDeltaTime()));
  if (removePlayerGravity) player->RemoveGravity();
}
