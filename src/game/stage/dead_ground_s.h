#pragma once
// Ground that ends the run without the revive offer; a shield does not help.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "game/player/player_s.h"
#include "game/player/player_standing.h"

class DeadGroundS : public engine::Component, public IPlayerStanding {
 public:
  engine::InstanceId ID() const { return GetInstanceID(); }

  void OnPlayerStanding(PlayerS& player) override { player.Die(false); }
  /// A dying rider is not treated as landed; an invincible one is.
  bool IsSkipNextLogics(PlayerS& player) override { return !player.IsInvincible(); }

  static void Reflect(engine::TypeBuilder<DeadGroundS>&) {}
};
