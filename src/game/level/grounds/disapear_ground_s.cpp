/*
 * Prepares its effect on the first frame, then answers a player's entry by spawning it and
 * switching the whole object off. Nothing in this class switches the object on again.
 */
#include "game/level/grounds/disapear_ground_s.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/level/triggers/player_trigger_s.h"
#include "kodo/pool/pool_objects.h"

void DisapearGroundS::OnFirstFrame() { KodoExtension::PoolObjects::PrepareEffect(disapearEffect.Get()); }

std::string DisapearGroundS::ID() const { return std::to_string(GetInstanceID()); }

void DisapearGroundS::OnPlayerEnter(PlayerS&) {
  // Without an effect only the puff is skipped; the ground still vanishes.
  if (disapearEffect.Get())
    KodoExtension::PoolObjects::Ins()->Spawn(disapearEffect.Get(), transform().position());
  sceneObject().SetActive(false);
}

void DisapearGroundS::OnTriggerEnter(engine::Collider& other) {
  if (PlayerS* player = PlayerTriggerS::PlayerOf(other)) OnPlayerEnter(*player);
}

void DisapearGroundS::OnTriggerExit(engine::Collider& other) {
  if (PlayerS* player = PlayerTriggerS::PlayerOf(other)) OnPlayerExit(*player);
}
