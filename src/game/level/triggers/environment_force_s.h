#pragma once
// A wind zone: on every physics step the player spends inside, pushes him along the zone's forward
// axis, and may hold him up. The push decays on the player's side after he leaves.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/physics/trigger_handler.h"

class EnvironmentForceS : public engine::Component, public engine::ITriggerHandler {
 public:
  /// m/s of push gained per second inside, along the zone's forward axis.
  float constForce = 10;
  /// Keeps the player's vertical velocity at 0 while inside.
  bool removePlayerGravity = false;

  void OnTriggerStay(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<EnvironmentForceS>& t) {
    t.Field("constForce", &EnvironmentForceS::constForce)
        .Field("removePlayerGravity", &EnvironmentForceS::removePlayerGravity);
  }
};
