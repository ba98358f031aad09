/*
 * Creates the basic tweens of a transform: moving, scaling, rotating and turning to look at a
 * point. Each creator picks a channel of the transform, wraps it in a port, gives that to a vector
 * or rotation driver and passes the driver to the tween manager with the transform as its target.
 * Position and scale share one helper, while the rotation creators build their drivers themselves.
 * A missing transform logs an error and yields a default Tween.
 */
#include "engine/tween/transform_tweens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/detail/rotation_driver.h"
#include "engine/tween/detail/vector_driver.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

using detail::QuaternionPort;
using detail::RotationChannel;
using detail::Vector3Port;
using detail::VectorChannel;

// Has to run before a port is made, because the creators dereference the transform for it.
// `creator` is the public name shown in the log.
bool Check(const Transform* transform, const char* creator) {
  if (transform) return true;
  Log::Error(std::string("Tweens::") + creator + ": no transform given; nothing was created");
  return false;
}

// Callers pass axis -1 with a complete end value, or 0, 1 or 2 for x, y or z with only that
// component filled in.
Tween Vector(Transform* t, VectorChannel channel, Vector3 end, int axis, float duration,
             const char* creator) {
  if (!Check(t, creator)) return Tween();
  return TweenManager::NewTweener(
      std::make_unique<detail::VectorDriver>(Vector3Port::Channel(*t, channel), end, axis), duration, t);
}

}  // namespace

Tween MovePosition(Transform* t, Vector3 end, float duration) {
  return Vector(t, VectorChannel::Position, end, -1, duration, "MovePosition");
}
Tween MoveLocal(Transform* t, Vector3 end, float duration) {
  return Vector(t, VectorChannel::LocalPosition, end, -1, duration, "MoveLocal");
}
// The axis index and the filled component must agree: here 0 and x. A mismatch would hand the
// driver a zero as the end value.
Tween MoveX(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::Position, {end, 0, 0}, 0, duration, "MoveX");
}
Tween MoveY(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::Position, {0, end, 0}, 1, duration, "MoveY");
}
Tween MoveZ(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::Position, {0, 0, end}, 2, duration, "MoveZ");
}
// Same pairing of axis and component as MoveX, but on the position within the parent's space.
Tween LocalMoveX(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::LocalPosition, {end, 0, 0}, 0, duration, "LocalMoveX");
}
Tween LocalMoveY(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::LocalPosition, {0, end, 0}, 1, duration, "LocalMoveY");
}
Tween LocalMoveZ(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::LocalPosition, {0, 0, end}, 2, duration, "LocalMoveZ");
}

// One number is spread over all three axes, so the target ends at a uniform scale even if it
// started uneven.
Tween Scale(Transform* t, float end, float duration) {
  return Vector(t, VectorChannel::LocalScale, {end, end, end}, -1, duration, "Scale");
}
Tween Scale(Transform* t, Vector3 end, float duration) {
  return Vector(t, VectorChannel::LocalScale, end, -1, duration, "Scale");
}

// The angles go to the driver unconverted together with the mode, because a quaternion could not
// tell a full turn of 360 degrees from no turn.
Tween Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  if (!Check(t, "Rotate")) return Tween();
  return TweenManager::NewTweener(std::make_unique<detail::RotationDriver>(
                                      QuaternionPort::Channel(*t, RotationChannel::Rotation), euler, mode),
                                  duration, t);
}

// Takes no mode, since an end quaternion holds an orientation and no count of turns.
Tween Rotate(Transform* t, Quaternion end, float duration) {
  if (!Check(t, "Rotate")) return Tween();
  return TweenManager::NewTweener(
      std::make_unique<detail::RotationDriver>(QuaternionPort::Channel(*t, RotationChannel::Rotation), end),
      duration, t);
}

// Differs from Rotate only in the channel, so the angles are measured against the parent.
Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  if (!Check(t, "LocalRotate")) return Tween();
  return TweenManager::NewTweener(
      std::make_unique<detail::RotationDriver>(QuaternionPort::Channel(*t, RotationChannel::LocalRotation),
                                               euler, mode),
      duration, t);
}

Tween LocalRotate(Transform* t, Quaternion end, float duration) {
  if (!Check(t, "LocalRotate")) return Tween();
  return TweenManager::NewTweener(std::make_unique<detail::RotationDriver>(
                                      QuaternionPort::Channel(*t, RotationChannel::LocalRotation), end),
                                  duration, t);
}

// Works on the world rotation, and there is no local counterpart here. `target` is a point taken
// by value, so the tween does not follow an object that later moves away from it.
Tween LookAt(Transform* t, Vector3 target, float duration, Vector3 up) {
  if (!Check(t, "LookAt")) return Tween();
  return TweenManager::NewTweener(std::make_unique<detail::RotationDriver>(detail::RotationDriver::LookAt(
                                      QuaternionPort::Channel(*t, RotationChannel::Rotation), target, up)),
                                  duration, t);
}

}  // namespace engine::Tweens
