/*
 * Passes a lit state along linked plates. Trigger entries reach OnPlayerEnter only when PlayerOf
 * finds a player, and Active changes the flag and the effect together.
 */
#include "game/level/grounds/disable_object_ground_s.h"

#include "game/level/triggers/player_trigger_s.h"

std::string DisableObjectGroundS::ID() const { return std::to_string(GetInstanceID()); }

void DisableObjectGroundS::Active(bool active) {
  isActivated_ = active && target.Get() && nextGround.Get();
  if (engine::SceneObject* e = effect.Get()) e->SetActive(isActivated_);
}

void DisableObjectGroundS::OnPlayerEnter(PlayerS&) {
  if (!isActivated_) return;
  if (engine::SceneObject* t = target.Get()) t->SetActive(false);
  // Goes dark before the next plate lights; in the other order, a plate linked to itself would end
  // up dark.
  Active(false);
  if (DisableObjectGroundS* next = nextGround.Get()) next->Active(true);
}

void DisableObjectGroundS::OnTriggerEnter(engine::Collider& other) {
  if (PlayerS* player = PlayerTriggerS::PlayerOf(other)) OnPlayerEnter(*player);
}

void DisableObjectGroundS::OnTriggerExit(engine::Collider& other) {
  if (PlayerS* player = PlayerTriggerS::PlayerOf(other)) OnPlayerExit(*player);
}
