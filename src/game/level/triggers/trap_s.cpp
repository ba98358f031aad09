/*
 * Kills on contact, then spawns the optional effect and may hide itself. Both follow whatever came
 * of Die, so a contact that the player survives also uses up a vanishing trap. The revive
 * subscription made at the first frame is what brings it back.
 */
#include "game/level/triggers/trap_s.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/player/player_s.h"
#include "kodo/pool/pool_objects.h"

void TrapS::OnFirstFrame() {
  PlayerS::OnRevive.Subscribe(this, &TrapS::OnPlayerRevive);
  KodoExtension::PoolObjects::PrepareEffect(effect.Get());
}

void TrapS::OnDestroy() { PlayerS::OnRevive.Unsubscribe(this, &TrapS::OnPlayerRevive); }

void TrapS::OnPlayerEnter(PlayerS& player) {
  player.Die(true);
  if (const KodoExtension::RecyclableObject* e = effect.Get()) {
    const engine::Vector3 at = spawnEffectAtPlayer ? player.transform().position() : transform().position();
    KodoExtension::PoolObjects::Ins()->Spawn(e, at);
  }
  if (disapearAfterAffect) sceneObject().SetActive(false);
}

void TrapS::OnPlayerRevive() {
  // A trap without this flag is never hidden here, so a revive leaves its active state alone.
  if (disapearAfterAffect) sceneObject().SetActive(true);
}
