#pragma once
// Drives a rotation: a slerp toward an end rotation, a turn through Euler angles, an added turn
// about local or world axes, or a turn to face a point.
#include "engine/tween/detail/ports.h"
#include "engine/tween/detail/steady_turn.h"
#include "engine/tween/detail/tween_driver.h"
#include "engine/tween/rotate_mode.h"

namespace engine::detail {

class RotationDriver final : public TweenDriver {
 public:
  /// Shortest way to `end`.
  RotationDriver(QuaternionPort port, Quaternion end);
  /// Euler degrees, turned as `mode` says.
  RotationDriver(QuaternionPort port, Vector3 euler, RotateMode mode);
  /// Turns to face the world point `target` (found when the tween starts) with `up` kept up.
  static RotationDriver LookAt(QuaternionPort port, Vector3 target, Vector3 up);

  bool Capture(CaptureFlags flags) override;
  bool Apply(float t, int increments, WaypointSink& sink) override;
  float Magnitude() const override;
  SteadySpin* Spin(InstanceId* transform) override;

 private:
  enum class Kind { Slerp, EulerFast, Beyond360, LocalAdd, WorldAdd, Look };
  RotationDriver(QuaternionPort port, Kind kind) : kind_(kind), port_(std::move(port)) {}
  void PrepareTurns();
  /// `halfRadians`: half the turn made per unit of progress; `local`: about the start's own axes.
  void PrepareAxisTurn(Vector3 axis, float halfRadians, bool local);

  // What a spin reads each frame comes first; the port's channel and id lead the port.
  Kind kind_;
  bool axisTurn_ = false;
  // A turn about one axis: the added turn of LocalAdd and WorldAdd when it is about a single axis,
  // and the slerp kinds' Incremental passes. Its start is the tween's start rotation.
  SteadySpin spin_;
  QuaternionPort port_;
  Quaternion endQ_{};
  QuaternionArc arc_;     // slerp kinds: the start to endQ_
  Vector3 euler_{};       // end angles (EulerFast, Beyond360) or added angles (LocalAdd, WorldAdd)
  Vector3 startEuler_{};  // Beyond360
  Vector3 lookTarget_{}, lookUp_{};
};

}  // namespace engine::detail
