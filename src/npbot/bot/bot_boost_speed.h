#pragma once
// A trigger volume that boosts the bots running through it; every other collider, the player's
// included, is ignored.
#include "engine/core/component.h"
#include "engine/physics/trigger_handler.h"

namespace NPBot {

class BotBoostSpeed : public engine::Component, public engine::ITriggerHandler {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace NPBot
