#pragma once
// One plate of a chain: entering the lit plate removes its target and lights the next plate. A plate
// without a target or a next plate never lights. A trigger volume on its object reports the entry
// (the solid ground cast does not).
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/trigger_handler.h"
#include "game/player/player_standing.h"

class DisableObjectGroundS : public engine::Component,
                             public IPlayerStanding,
                             public engine::ITriggerHandler {
 public:
  /// Hidden when the lit plate is entered.
  engine::Ref<engine::SceneObject> target;
  engine::Ref<DisableObjectGroundS> nextGround;
  /// Shown exactly while the plate is lit.
  engine::Ref<engine::SceneObject> effect;
  bool defaultActive = false;

  bool IsActivated() const { return isActivated_; }
  /// Unique within the run: the object's instance id.
  std::string ID() const;

  void Active(bool active);
  void OnPlayerEnter(PlayerS& player);
  void OnPlayerExit(PlayerS&) {}
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnPlayerStanding(PlayerS&) override {}
  bool IsSkipNextLogics(PlayerS&) override { return false; }

  void OnFirstFrame() override { Active(defaultActive); }

  static void Reflect(engine::TypeBuilder<DisableObjectGroundS>& t) {
    t.Field("target", &DisableObjectGroundS::target)
        .Field("nextGround", &DisableObjectGroundS::nextGround)
        .Field("effect", &DisableObjectGroundS::effect)
        .Field("defaultActive", &DisableObjectGroundS::defaultActive);
  }

 private:
  bool isActivated_ = false;
};
