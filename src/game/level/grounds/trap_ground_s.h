#pragma once
// Ground that kills the rider who stands on it; a shielded rider rides on it as on any floor.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "game/player/player_standing.h"

class TrapGroundS : public engine::Component, public IPlayerStanding {
 public:
  void OnPlayerStanding(PlayerS& player) override;
  /// A dying rider is not landed; an invincible one is.
  bool IsSkipNextLogics(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<TrapGroundS>&) {}
};
