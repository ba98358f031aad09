#pragma once
// A zone that changes the rider's top speed while he is inside; overlapping zones add up.
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"

class SnowZone : public PlayerTriggerS {
 public:
  /// m/s added to the player's top speed inside; negative slows him.
  float friction = -2;

  void OnPlayerEnter(PlayerS& player) override;
  void OnPlayerExit(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<SnowZone>& t) { t.Field("friction", &SnowZone::friction); }
};
