/*
 * Hands the model to its listed parts as their Controller and, on request, rewinds the pedal or
 * snaps the rotators; empty references are skipped.
 */
#include "game/character/bike_model_s.h"

void BikeModelS::OnFirstFrame() {
  for (const auto& r : rotators) {
    if (BikeRotator* rotator = r.Get()) rotator->Controller = this;
  }
  for (const auto& w : wheels) {
    if (BikeWheel* wheel = w.Get()) wheel->Controller = this;
  }
  if (BikePedal* p = pedal.Get()) p->Controller = this;
}

void BikeModelS::StartCycling() {
  // Only the running angle is rewound; the crank itself eases there in later frames while moving.
  if (BikePedal* p = pedal.Get()) p->rotation = p->startRotation;
}

void BikeModelS::ResetStates() {
  for (const auto& r : rotators) {
    if (BikeRotator* rotator = r.Get()) rotator->SetAngle(rotator->EffectiveTarget());
  }
}
