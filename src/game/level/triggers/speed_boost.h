#pragma once
// A speed pad: raises the rider's boost speed to the maximum, or by `boostValue` (capped); the boost
// then decays on the player's own schedule.
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"

class SpeedBoost : public PlayerTriggerS {
 public:
  bool boostMax = true;
  /// m/s added to the boost speed when not boosting to the maximum.
  float boostValue = 5;

  void OnPlayerEnter(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<SpeedBoost>& t) {
    t.Field("boostMax", &SpeedBoost::boostMax).Field("boostValue", &SpeedBoost::boostValue);
  }
};
