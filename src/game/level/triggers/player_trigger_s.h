#pragma once
// Base of the level triggers that act on the player: contacts of colliders tagged "Player" that
// carry a PlayerS become OnPlayerEnter / OnPlayerExit; everything else is ignored.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_handler.h"

class PlayerS;

class PlayerTriggerS : public engine::Component, public engine::ITriggerHandler {
 public:
  /// The component's own collider, taken at creation.
  engine::Ref<engine::Collider> mainCollider;

  virtual void OnPlayerEnter(PlayerS& player) = 0;
  virtual void OnPlayerExit(PlayerS&) {}
  bool CanTrigger(const engine::Collider&) const { return true; }

  void OnCreate() override { mainCollider = GetComponent<engine::Collider>(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// The player behind a contact, or nullptr when it is not the player.
  static PlayerS* PlayerOf(const engine::Collider& other);
};
