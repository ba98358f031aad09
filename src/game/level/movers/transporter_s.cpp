/*
 * isMoved is the latch: the first player contact calls Go, which sets it, and later contacts
 * return early until ResetPosition clears it and shows the guide again.
 */
#include "game/level/movers/transporter_s.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

void TransporterS::ShowGuide(bool show) const {
  if (engine::SceneObject* g = guide.Get()) g->SetActive(show);
}

void TransporterS::ResetPosition() {
  isMoved = false;
  ShowGuide(true);
}

void TransporterS::Go() {
  isMoved = true;
  ShowGuide(false);
}

void TransporterS::Back() {
  isMoved = true;
  ShowGuide(false);
}

void TransporterS::OnTriggerEnter(engine::Collider& other) {
  if (isMoved || !other.CompareTag("Player")) return;
  Go();
}
