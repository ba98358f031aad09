#pragma once
// Offers a restart of the game when the rider enters it: the screens open the restart confirmation.
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "game/level/triggers/player_trigger_s.h"

class RestartTriggerS : public PlayerTriggerS {
 public:
  /// The rider entered a restart trigger.
  static inline engine::Event<> OnOfferRestart;

  void OnPlayerEnter(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<RestartTriggerS>&) {}
};
