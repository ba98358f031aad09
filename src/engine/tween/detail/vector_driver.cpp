/*
 * Interpolates linearly between two vectors that Capture fixes from the port's current value and
 * the requested end. Until then end_ holds the request, which may be an offset.
 */
#include "engine/tween/detail/vector_driver.h"

namespace engine::detail {
namespace {

float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

bool VectorDriver::Capture(CaptureFlags flags) {
  Vector3 current;
  if (!port_.Read(&current)) return false;
  Vector3 target = current;
  if (axis_ < 0) {
    target = flags.relative ? current + end_ : end_;
  } else {
    // The other axes keep their current values, so Magnitude measures this axis alone.
    Axis(target, axis_) = flags.relative ? Axis(current, axis_) + Axis(end_, axis_) : Axis(end_, axis_);
  }
  start_ = flags.from ? target : current;
  end_ = flags.from ? current : target;
  return true;
}

bool VectorDriver::Apply(float t, int increments, WaypointSink&) {
  // The end is written exactly, free of interpolation rounding.
  Vector3 value =
      (t == 1.0f && increments == 0) ? end_ : start_ + (end_ - start_) * (t + static_cast<float>(increments));
  if (axis_ < 0) return port_.Write(value);
  Vector3 current;
  if (!port_.Read(&current)) return false;
  Axis(current, axis_) = Axis(value, axis_);
  return port_.Write(current);
}

}  // namespace engine::detail
