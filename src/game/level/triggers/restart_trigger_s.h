#pragma once
// Offers a restart of the game when the rider enters it: opens the restart confirmation.
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"

class RestartTriggerS : public PlayerTriggerS {
 public:
  void OnPlayerEnter(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<RestartTriggerS>&) {}
};
