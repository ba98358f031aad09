/*
 * Each frame picks a target angle from the Controller's state, eases the current angle toward it
 * and writes it into one axis of the rest angles. SetAngle skips the easing but shares the same
 * final write.
 */
#include "game/character/bike_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/character/bike_model_s.h"

void BikeRotator::TakeRootAngle() {
  if (rootTaken_) return;
  // Taken once, before the first write; a later reading would already contain an applied angle.
  rootTaken_ = true;
  rootAngle = transform().localEulerAngles();
}

float BikeRotator::EffectiveTarget() const {
  const BikeModelS* bike = Controller.Get();
  if (!bike) return currentAngle;
  // Order matters: a dead vehicle in the air takes dieAngle, not inAirAngle.
  if (!bike->IsAlive) return dieAngle;
  if (customAirAngle && !bike->IsGrounded) return inAirAngle;
  return bike->IsMoving ? Lean(*bike) : idleAngle;
}

void BikeRotator::SetAngle(float value) {
  TakeRootAngle();
  currentAngle = value;
  Apply();
}

void BikeRotator::FrameTick() {
  const BikeModelS* bike = Controller.Get();
  if (!bike) return;
  targetAngle = Lean(*bike);
  currentAngle =
      engine::mathf::Lerp(currentAngle, EffectiveTarget(), engine::Time::deltaTime() * rotateSpeed);
  Apply();
}

float BikeRotator::Lean(const BikeModelS& bike) const {
  // With AngleWeight 0.5 and maxAngle 30 this gives -15, or 15 when reverse is set.
  return bike.AngleWeight * maxAngle * (reverse ? 1.0f : -1.0f);
}

void BikeRotator::Apply() {
  engine::Vector3 e = rootAngle;
  switch (Axis) {
    case Vector3Axis::X:
      e.x = currentAngle;
      break;
    case Vector3Axis::Y:
      e.y = currentAngle;
      break;
    case Vector3Axis::Z:
      e.z = currentAngle;
      break;
  }
  // A part at rest at its angle (riding straight, standing) is turned once, not every frame.
  engine::Transform& t = transform();
  // Comparing the live rotation too means a turn made by other code is overwritten.
  if (applied_ && e == appliedEuler_ && t.localRotation() == appliedRotation_) return;
  t.SetLocalEulerAngles(e);
  applied_ = true;
  appliedEuler_ = e;
  appliedRotation_ = t.localRotation();
}
