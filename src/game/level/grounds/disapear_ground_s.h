#pragma once
// Ground the rider never lands on; when he enters it, it vanishes in a puff for the rest of the
// world's life. A trigger volume on its object reports the entry (the solid ground cast does not).
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/physics/trigger_handler.h"
#include "game/player/player_standing.h"
#include "kodo/pool/recyclable_object.h"

class DisapearGroundS : public engine::Component, public IPlayerStanding, public engine::ITriggerHandler {
 public:
  /// Pooled puff spawned where the ground was; may be absent.
  engine::AssetRef<KodoExtension::RecyclableObject> disapearEffect;

  /// Unique within the run: the object's instance id.
  std::string ID() const;

  void OnFirstFrame() override;
  void OnPlayerStanding(PlayerS&) override {}
  bool IsSkipNextLogics(PlayerS&) override { return true; }
  void OnPlayerEnter(PlayerS& player);
  void OnPlayerExit(PlayerS&) {}
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<DisapearGroundS>& t) {
    t.Field("disapearEffect", &DisapearGroundS::disapearEffect);
  }
};
