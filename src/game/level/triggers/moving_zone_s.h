#pragma once
// Carries the rider with a moving platform: while he is inside, his transform is a child of the
// platform; on leaving he goes back under the gameplay manager (the scene root without one).
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_handler.h"

class MovingZoneS : public engine::Component, public engine::ITriggerHandler {
 public:
  /// May be absent: then the zone itself carries the rider.
  engine::Ref<engine::Transform> objectParent;

  engine::Transform& ObjectParent() const;

  void OnCreate() override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<MovingZoneS>& t) {
    t.Field("objectParent", &MovingZoneS::objectParent);
  }
};
