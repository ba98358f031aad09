/*
 * Entering hangs the player's transform under ObjectParent; leaving hands it to the gameplay
 * manager, or to no parent without one. OnCreate and OnTriggerEnter both find the carrier through
 * ObjectParent, so the place is reserved in the object that receives the player.
 */
#include "game/level/triggers/moving_zone_s.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/managers/gameplay_manager_s.h"

engine::Transform& MovingZoneS::ObjectParent() const {
  engine::Transform* parent = objectParent.Get();
  return parent ? *parent : transform();
}

void MovingZoneS::OnCreate() {
  // The rider comes aboard mid-ride: his place in the carrier's child list is made at load.
  engine::SceneObject& carrier = ObjectParent().sceneObject();
  // One place beyond the current children: a carrier with three reserves four.
  carrier.ReserveChildren(carrier.children().size() + 1);
}

void MovingZoneS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  other.transform().SetParent(&ObjectParent(), true);
}

void MovingZoneS::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  GameplayManagerS* gameplay = GameplayManagerS::Ins();
  other.transform().SetParent(gameplay ? &gameplay->transform() : nullptr, true);
}
