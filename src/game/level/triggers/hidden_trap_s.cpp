/*
 * The effect is switched on before Die is called; an inactive trap does neither.
 */
#include "game/level/triggers/hidden_trap_s.h"

#include "game/player/player_s.h"

void HiddenTrapS::OnPlayerEnter(PlayerS& player) {
  if (!isActive) return;
  if (engine::SceneObject* e = effect.Get()) e->SetActive(true);
  player.Die(true);
}
