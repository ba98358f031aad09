#pragma once
// A volume that sends its transporter back to waiting when the player enters it.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/trigger_handler.h"
#include "game/level/movers/transporter_s.h"

class TransportReseterS : public engine::Component, public engine::ITriggerHandler {
 public:
  engine::Ref<TransporterS> transporter;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<TransportReseterS>& t) {
    t.Field("transporter", &TransportReseterS::transporter);
  }
};
