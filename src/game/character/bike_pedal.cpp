/*
 * Advances a running crank angle each frame and blends the transform toward it, or toward the idle
 * angle when the vehicle stands.
 */
#include "game/character/bike_pedal.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/character/axis_turn.h"
#include "game/character/bike_model_s.h"

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t) {
  t = engine::mathf::Clamp01(t);
  // A quaternion and its negative are the same rotation, so flipping b on a negative dot product
  // avoids the long way round.
  const float sign = engine::Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
  const engine::Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                             a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t};
  return q.Normalized();
}

}  // namespace

void BikePedal::FrameTick() {
  const BikeModelS* bike = Controller.Get();
  if (!bike) return;
  const float dt = engine::Time::deltaTime();
  // fmod keeps the sign: in reverse, -355 minus 9 gives -364, which wraps to -4, the same
  // orientation. The angle advances even while standing.
  rotation = std::fmod(rotation + dt * speed * (reverse ? -1.0f : 1.0f), 360.0f);
  const engine::Quaternion target = axis_turn::X(bike->IsMoving ? rotation : idleRotation);
  transform().SetLocalRotation(Nlerp(transform().localRotation(), target, dt * followRotationSpeed));
}

void BikePedal::ResetRotation() {
  rotation = startRotation;
  transform().SetLocalRotation(axis_turn::X(startRotation));
}
