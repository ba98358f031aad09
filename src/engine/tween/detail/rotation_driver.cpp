#include "engine/tween/detail/rotation_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine::detail {

RotationDriver::RotationDriver(QuaternionPort port, Quaternion end)
    : RotationDriver(std::move(port), Kind::Slerp) {
  endQ_ = end.Normalized();
}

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
        target = Quaternion::Euler(flags.relative ? current.EulerAngles() + euler_ : euler_);
      } else if (kind_ == Kind::Slerp && flags.relative) {
        target = (current * endQ_).Normalized();
      } else if (kind_ == Kind::Look) {
        Vector3 from;
        const bool placed = port_.ReadPosition(&from);
        const Vector3 dir = lookTarget_ - from;
        target = (placed && dir.SqrMagnitude() > 1e-12f) ? Quaternion::LookRotation(dir, lookUp_) : current;
      }
      startQ_ = flags.from ? target : current;
      endQ_ = flags.from ? current : target;
      PrepareIncrements();
      return true;
    }
    case Kind::Beyond360: {
      const Vector3 now = current.EulerAngles();
      const Vector3 target = flags.relative ? now + euler_ : euler_;
      startEuler_ = flags.from ? target : now;
      euler_ = flags.from ? now : target;
      return true;
    }
    case Kind::LocalAdd:
    case Kind::WorldAdd:
      // The angles are a turn by nature; From starts turned and turns back.
      if (flags.from) {
        startQ_ = kind_ == Kind::LocalAdd ? current * Quaternion::Euler(euler_)
                                          : Quaternion::Euler(euler_) * current;
        euler_ = -euler_;
      } else {
        startQ_ = current;
      }
      return true;
  }
  return true;
}

void RotationDriver::PrepareIncrements() {
  Quaternion delta = (endQ_ * Quaternion::Inverse(startQ_)).Normalized();
  if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
  const float w = std::clamp(delta.w, -1.0f, 1.0f);
  deltaAngle_ = 2.0f * std::acos(w) * mathf::kRad2Deg;
  const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
  deltaAxis_ = s > 1e-6f ? Vector3{delta.x / s, delta.y / s, delta.z / s} : Vector3::Up();
}

bool RotationDriver::Apply(float t, int increments, WaypointSink&) {
  const float k = t + static_cast<float>(increments);
  Quaternion value;
  switch (kind_) {
    case Kind::Slerp:
    case Kind::EulerFast:
    case Kind::Look:
      if (increments == 0) {
        value = t == 1.0f ? endQ_ : Quaternion::SlerpUnclamped(startQ_, endQ_, t);
      } else {
        value = Quaternion::AngleAxis(deltaAngle_ * k, deltaAxis_) * startQ_;
      }
      break;
    case Kind::Beyond360:
      value = Quaternion::Euler(startEuler_ + (euler_ - startEuler_) * k);
      break;
    case Kind::LocalAdd:
      value = startQ_ * Quaternion::Euler(euler_ * k);
      break;
    case Kind::WorldAdd:
      value = Quaternion::Euler(euler_ * k) * startQ_;
      break;
  }
  return port_.Write(value);
}

float RotationDriver::Magnitude() const {
  switch (kind_) {
    case Kind::Slerp:
    case Kind::EulerFast:
    case Kind::Look:
      return Quaternion::Angle(startQ_, endQ_);
    case Kind::Beyond360:
      return (euler_ - startEuler_).Magnitude();
    case Kind::LocalAdd:
    case Kind::WorldAdd:
      return euler_.Magnitude();
  }
  return -1;
}

}  // namespace engine::detail
