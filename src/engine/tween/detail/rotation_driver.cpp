/*
 * Maps tween progress to a rotation by an arc between two quaternions, by interpolated Euler
 * angles or by a turn about one fixed axis. The constructors and LookAt only store the request;
 * Capture reads the port, resolves the relative and from flags and prepares the state that Apply,
 * Spin and Magnitude use, so it has to succeed first. Capture can overwrite its own input (endQ_
 * or euler_) with resolved values, so a second relative Capture would add to an already resolved
 * end.
 */
#include "engine/tween/detail/rotation_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine::detail {

RotationDriver::RotationDriver(QuaternionPort port, Quaternion end)
    : RotationDriver(std::move(port), Kind::Slerp) {
  endQ_ = end.Normalized();
}

// A delegating constructor cannot also initialise members, so euler_ and the final kind are set in
// the body.
RotationDriver::RotationDriver(QuaternionPort port, Vector3 euler, RotateMode mode)
    : RotationDriver(std::move(port), Kind::EulerFast) {
  euler_ = euler;
  switch (mode) {
    case RotateMode::Fast:
      kind_ = Kind::EulerFast;
      break;
    case RotateMode::FastBeyond360:
      kind_ = Kind::Beyond360;
      break;
    case RotateMode::LocalAxisAdd:
      kind_ = Kind::LocalAdd;
      break;
    case RotateMode::WorldAxisAdd:
      kind_ = Kind::WorldAdd;
      break;
  }
}

RotationDriver RotationDriver::LookAt(QuaternionPort port, Vector3 target, Vector3 up) {
  RotationDriver d(std::move(port), Kind::Look);
  d.lookTarget_ = target;
  d.lookUp_ = up;
  return d;
}

bool RotationDriver::Capture(CaptureFlags flags) {
  Quaternion current;
  if (!port_.Read(&current)) return false;
  current = current.Normalized();
  switch (kind_) {
    case Kind::Slerp:
    case Kind::EulerFast:
    case Kind::Look: {
      Quaternion target = endQ_;
      if (kind_ == Kind::EulerFast) {
        // Relative angles are added as Euler degrees before conversion. The quaternion keeps no
        // count of turns: 450 degrees about one axis ends up the same as 90.
        target = Quaternion::Euler(flags.relative ? current.EulerAngles() + euler_ : euler_);
      } else if (kind_ == Kind::Slerp && flags.relative) {
        target = (current * endQ_).Normalized();
      } else if (kind_ == Kind::Look) {
        Vector3 from;
        const bool placed = port_.ReadPosition(&from);
        const Vector3 dir = lookTarget_ - from;
        // Without a position, or within about 1e-6 units of the target, there is no direction to
        // face, so the end is the current rotation and nothing turns.
        target = (placed && dir.SqrMagnitude() > 1e-12f) ? Quaternion::LookRotation(dir, lookUp_) : current;
      }
      spin_.start = flags.from ? target : current;
      endQ_ = flags.from ? current : target;
      PrepareTurns();
      return true;
    }
    // Stays in Euler angles so that whole turns survive: y from 0 to 720 really spins twice.
    case Kind::Beyond360: {
      const Vector3 now = current.EulerAngles();
      const Vector3 target = flags.relative ? now + euler_ : euler_;
      startEuler_ = flags.from ? target : now;
      euler_ = flags.from ? now : target;
      return true;
    }
    case Kind::LocalAdd:
    case Kind::WorldAdd: {
      // The angles are a turn by nature; From starts turned and turns back.
      if (flags.from) {
        spin_.start = kind_ == Kind::LocalAdd ? current * Quaternion::Euler(euler_)
                                              : Quaternion::Euler(euler_) * current;
        euler_ = -euler_;
      } else {
        spin_.start = current;
      }
      // Turns about one axis (spinning coins and icons) need no Euler composition per frame.
      const int turned = (euler_.x != 0) + (euler_.y != 0) + (euler_.z != 0);
      if (turned == 0) {
        PrepareAxisTurn(Vector3::Up(), 0, true);  // no turn at all
      } else if (turned == 1) {
        const Vector3 axis =
            euler_.x != 0 ? Vector3::Right() : (euler_.y != 0 ? Vector3::Up() : Vector3::Forward());
        // Two of the three terms are zero, so the sum is the one angle with its sign: (0, -90, 0)
        // gives -90 about Up.
        const float degrees = euler_.x + euler_.y + euler_.z;
        PrepareAxisTurn(axis, degrees * mathf::kDeg2Rad * 0.5f, kind_ == Kind::LocalAdd);
      }
      return true;
    }
  }
  return true;
}

// Expands start * (cos + axis * sin) into start * cos + across * sin, so a frame needs no
// quaternion product. The side on which `pure` multiplies decides between local and world axes.
void RotationDriver::PrepareAxisTurn(Vector3 axis, float halfRadians, bool local) {
  const Quaternion pure{axis.x, axis.y, axis.z, 0};
  spin_.across = local ? spin_.start * pure : pure * spin_.start;
  spin_.turn.Reset(halfRadians);
  axisTurn_ = true;
}

// The slerp kinds also set axisTurn_, but their first pass follows arc_, so the kind is checked as
// well. `transform` is written only when a spin is returned.
SteadySpin* RotationDriver::Spin(InstanceId* transform) {
  const bool added = kind_ == Kind::LocalAdd || kind_ == Kind::WorldAdd;
  if (!added || !axisTurn_ || port_.channel() != RotationChannel::LocalRotation) return nullptr;
  *transform = port_.transform();
  return &spin_;
}

void RotationDriver::PrepareTurns() {
  Quaternion delta = (endQ_ * Quaternion::Inverse(spin_.start)).Normalized();
  // q and -q are the same rotation; a non-negative w picks the one that turns at most 180 degrees.
  if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
  const float w = std::clamp(delta.w, -1.0f, 1.0f);
  const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
  const Vector3 axis =
      s > 1e-6f ? Vector3{delta.x / s, delta.y / s, delta.z / s}.Normalized() : Vector3::Up();
  // acos(w) is already the half-angle: a 90 degree turn has w = 0.707 and gives 0.785 radians.
  // delta multiplies the start from the left, hence world axes.
  PrepareAxisTurn(axis, std::acos(w), false);  // the whole turn, for Incremental passes
  arc_ = QuaternionArc(spin_.start, endQ_);
}

bool RotationDriver::Apply(float t, int increments, WaypointSink&) {
  const float k = t + static_cast<float>(increments);
  Quaternion value;
  switch (kind_) {
    case Kind::Slerp:
    case Kind::EulerFast:
    case Kind::Look:
      if (increments == 0) {
        value = t == 1.0f ? endQ_ : arc_.At(t);
      } else {
        // Later passes continue past the end: t = 0.5 after 2 increments makes 2.5 times the turn.
        value = spin_.At(k);
      }
      break;
    case Kind::Beyond360:
      value = Quaternion::Euler(startEuler_ + (euler_ - startEuler_) * k);
      break;
    case Kind::LocalAdd:
      value = axisTurn_ ? spin_.At(k) : spin_.start * Quaternion::Euler(euler_ * k);
      break;
    case Kind::WorldAdd:
      value = axisTurn_ ? spin_.At(k) : Quaternion::Euler(euler_ * k) * spin_.start;
      break;
  }
  return port_.Write(value);
}

float RotationDriver::Magnitude() const {
  switch (kind_) {
    case Kind::Slerp:
    case Kind::EulerFast:
    case Kind::Look:
      return Quaternion::Angle(spin_.start, endQ_);
    case Kind::Beyond360:
      return (euler_ - startEuler_).Magnitude();
    case Kind::LocalAdd:
    case Kind::WorldAdd:
      return euler_.Magnitude();
  }
  return -1;
}

}  // namespace engine::detail
