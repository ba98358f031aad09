#pragma once
// A trap that shows itself only when it strikes; the shown effect stays shown. An inactive one does
// nothing.
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/level/triggers/player_trigger_s.h"

class HiddenTrapS : public PlayerTriggerS {
 public:
  bool isActive = true;
  engine::Ref<engine::SceneObject> effect;

  void OnPlayerEnter(PlayerS& player) override;
  void OnFirstFrame() override {
    if (engine::SceneObject* e = effect.Get()) e->SetActive(false);
  }

  static void Reflect(engine::TypeBuilder<HiddenTrapS>& t) {
    t.Field("isActive", &HiddenTrapS::isActive).Field("effect", &HiddenTrapS::effect);
  }
};
