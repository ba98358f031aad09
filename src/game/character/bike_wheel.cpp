/*
 * Spins the wheel in proportion to the vehicle's speed and can put it back to a fixed x angle.
 */
#include "game/character/bike_wheel.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/character/bike_model_s.h"

void BikeWheel::TakeBase() {
  if (baseTaken_) return;
  baseTaken_ = true;
  base_ = transform().localEulerAngles();
}

void BikeWheel::FrameTick() {
  const BikeModelS* bike = Controller.Get();
  if (!bike) return;
  speed = bike->SpeedPercent * maxSpeed;
  if (speed == 0) return;
  transform().Rotate({engine::Time::deltaTime() * speed * (reverse ? -1.0f : 1.0f), 0, 0});
}

void BikeWheel::ResetRotation() {
  // A reset may come before the first frame; without this, y and z would be taken from an unset
  // base.
  TakeBase();
  transform().SetLocalEulerAngles({originalRotation, base_.y, base_.z});
}
