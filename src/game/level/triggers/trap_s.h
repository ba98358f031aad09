#pragma once
// A deadly volume. It kills the rider (a shield saves him), may leave an effect and may vanish; a
// vanished trap is back when the player is revived.
#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "game/level/triggers/player_trigger_s.h"
#include "kodo/pool/recyclable_object.h"

class TrapS : public PlayerTriggerS {
 public:
  /// Pooled effect; may be absent.
  engine::AssetRef<KodoExtension::RecyclableObject> effect;
  /// The effect appears at the rider instead of at the trap.
  bool spawnEffectAtPlayer = false;
  /// Hidden after it struck, until the next revive.
  bool disapearAfterAffect = false;

  void OnPlayerEnter(PlayerS& player) override;
  void OnPlayerRevive();

  void OnFirstFrame() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<TrapS>& t) {
    t.Field("effect", &TrapS::effect)
        .Field("spawnEffectAtPlayer", &TrapS::spawnEffectAtPlayer)
        .Field("disapearAfterAffect", &TrapS::disapearAfterAffect);
  }
};
