#pragma once
// While the player is inside, the booster manager holds back its popups (fall-help offers).
// Overlapping areas count separately.
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"

class BlockPopupAreaS : public PlayerTriggerS {
 public:
  void OnPlayerEnter(PlayerS& player) override;
  void OnPlayerExit(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<BlockPopupAreaS>&) {}
};
