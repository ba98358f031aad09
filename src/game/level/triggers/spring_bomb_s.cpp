/*
 * Launches the player, spawns the pooled explosion if one is set, then hides its own object until
 * the revive event shows it again.
 */
#include "game/level/triggers/spring_bomb_s.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/player/player_s.h"
#include "kodo/pool/pool_objects.h"

// Does not call the base version, so anim stays unset and PlayerJump plays no squash.
void SpringBombS::OnFirstFrame() {
  PlayerS::OnRevive.Subscribe(this, &SpringBombS::OnPlayerRevive);
  KodoExtension::PoolObjects::PrepareEffect(explosionTemplate.Get());
}

void SpringBombS::OnDestroy() { PlayerS::OnRevive.Unsubscribe(this, &SpringBombS::OnPlayerRevive); }

void SpringBombS::OnPlayerEnter(PlayerS& player) {
  PlayerJump(player);
  if (const KodoExtension::RecyclableObject* e = explosionTemplate.Get())
    KodoExtension::PoolObjects::Ins()->Spawn(e, transform().position());
  sceneObject().SetActive(false);
}

void SpringBombS::OnPlayerRevive() { sceneObject().SetActive(true); }
