#pragma once
// Slippery ground: while the rider is on it his momentum carries further and his top speed changes.
// Landing adds the amounts to the player's environment values, leaving takes the same amounts off.
#include "engine/assets/type_registry.h"
#include "game/player/player_standing.h"

class IceGround : public InteractableGround {
 public:
  /// Kept for the authored look of the surface; movement does not read it.
  float friction = 0;
  /// Added to the player's inertia factor while on the ice.
  float inertiaForce = 1;
  /// Added to the player's top speed (m/s) while on the ice; negative slows him.
  float speed = 0;

  void OnPlayerLanded(PlayerS& player) override;
  void OnPlayerExit(PlayerS& player) override;

  static void Reflect(engine::TypeBuilder<IceGround>& t) {
    t.Field("friction", &IceGround::friction)
        .Field("inertiaForce", &IceGround::inertiaForce)
        .Field("speed", &IceGround::speed);
  }
};
