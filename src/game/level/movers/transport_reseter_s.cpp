/*
 * Calls the transporter's virtual ResetPosition when a collider tagged Player enters, so a ship
 * runs its own override.
 */
#include "game/level/movers/transport_reseter_s.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"

void TransportReseterS::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (TransporterS* t = transporter.Get()) {
    t->ResetPosition();
  } else {
    engine::Log::Error("TransportReseterS '" + name() + "': transporter is missing");
  }
}
