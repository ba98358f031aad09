#pragma once
// Drives a 3D vector (or one of its axes) in a straight line from its start to its end value.
#include "engine/tween/detail/ports.h"
#include "engine/tween/detail/tween_driver.h"

namespace engine::detail {

class VectorDriver final : public TweenDriver {
 public:
  /// `axis` 0, 1 or 2 moves only x, y or z and leaves the others to whoever else drives them; -1
  /// moves all three.
  VectorDriver(Vector3Port port, Vector3 end, int axis = -1)
      : port_(std::move(port)), end_(end), axis_(axis) {}

  bool Capture(CaptureFlags flags) override;
  bool Apply(float t, int increments, WaypointSink& sink) override;
  float Magnitude() const override { return (end_ - start_).Magnitude(); }

 private:
  Vector3Port port_;
  Vector3 start_{};
  Vector3 end_;
  int axis_;
};

}  // namespace engine::detail
