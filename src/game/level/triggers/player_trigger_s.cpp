/*
 * Both contact handlers filter through PlayerOf, which checks the tag before looking up the
 * component, so a tagged collider without a PlayerS is dropped as well.
 */
#include "game/level/triggers/player_trigger_s.h"

#include "game/player/player_s.h"

PlayerS* PlayerTriggerS::PlayerOf(const engine::Collider& other) {
  if (!other.CompareTag("Player")) return nullptr;
  return other.GetComponent<PlayerS>();
}

void PlayerTriggerS::OnTriggerEnter(engine::Collider& other) {
  if (PlayerS* player = PlayerOf(other)) OnPlayerEnter(*player);
}

void PlayerTriggerS::OnTriggerExit(engine::Collider& other) {
  if (PlayerS* player = PlayerOf(other)) OnPlayerExit(*player);
}
