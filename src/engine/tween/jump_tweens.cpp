/*
 * Builds tweens that move a vector along a straight line and add a parabolic hop to its y. The
 * public functions choose a port, a transform's channel or a getter and setter pair, and pass
 * through MakeJump, which corrects the jump count and hands a JumpDriver to the TweenManager. The
 * driver takes its start from the port in Capture, and Apply then computes each value from
 * progress alone.
 */
#include "engine/tween/jump_tweens.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/detail/ports.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

using detail::Vector3Port;

class JumpDriver final : public detail::TweenDriver {
 public:
  JumpDriver(Vector3Port port, Vector3 end, float power, int jumps)
      : port_(std::move(port)), end_(end), power_(power), jumps_(jumps) {}

  // end_ is an offset for relative tweens until this resolves it; Apply and Magnitude expect the
  // resolved pair.
  bool Capture(detail::CaptureFlags flags) override {
    Vector3 current;
    if (!port_.Read(&current)) return false;
    const Vector3 target = flags.relative ? current + end_ : end_;
    start_ = flags.from ? target : current;
    end_ = flags.from ? current : target;
    return true;
  }

  bool Apply(float t, int increments, detail::WaypointSink&) override {
    if (t == 1.0f && increments == 0) return port_.Write(end_);
    Vector3 value = start_ + (end_ - start_) * (t + static_cast<float>(increments));
    // For 2 jumps, t = 0.625 gives arcs = 1.25: a quarter into the second arc, with s = 0.5 and
    // lift = 0.75. floor keeps `within` in range for an overshooting t below 0 too.
    const float arcs = t * static_cast<float>(jumps_);
    const float within = arcs - std::floor(arcs);  // 0..1 through the current arc
    float lift;
    if (within < 0.5f) {
      const float s = 1.0f - within * 2.0f;
      lift = 1.0f - s * s;
    } else {
      const float s = within * 2.0f - 1.0f;
      lift = 1.0f - s * s;
    }
    // lift is 0 wherever an arc starts or ends, so passes join on the straight line. A negative
    // power bends the arcs downward.
    value.y += power_ * lift;
    return port_.Write(value);
  }

  // The straight distance only; arc height and jump count do not lengthen it for speed-based
  // tweens.
  float Magnitude() const override { return (end_ - start_).Magnitude(); }

 private:
  Vector3Port port_;
  Vector3 start_{};
  Vector3 end_;
  float power_;
  int jumps_;
};

// `target` may be null, as it is for getter and setter tweens. `creator` only names the public
// function in the log.
Tween MakeJump(Vector3Port port, const Transform* target, Vector3 end, float power, int jumps, float duration,
               const char* creator) {
  if (jumps < 1) {
    Log::Error(std::string("Tweens::") + creator + ": jump count " + std::to_string(jumps) +
               " is below 1; using 1");
    jumps = 1;
  }
  return TweenManager::NewTweener(std::make_unique<JumpDriver>(std::move(port), end, power, jumps), duration,
                                  target);
}

Tween JumpOn(Transform* t, detail::VectorChannel channel, Vector3 end, float power, int jumps, float duration,
             const char* creator) {
  // Has to come before the port is made, which dereferences t.
  if (!t) {
    Log::Error(std::string("Tweens::") + creator + ": no transform given; nothing was created");
    return Tween();
  }
  return MakeJump(Vector3Port::Channel(*t, channel), t, end, power, jumps, duration, creator);
}

}  // namespace

Tween Jump(Transform* transform, Vector3 end, float power, int jumps, float duration) {
  return JumpOn(transform, detail::VectorChannel::Position, end, power, jumps, duration, "Jump");
}

Tween LocalJump(Transform* transform, Vector3 end, float power, int jumps, float duration) {
  return JumpOn(transform, detail::VectorChannel::LocalPosition, end, power, jumps, duration, "LocalJump");
}

Tween Jump(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float power,
           int jumps, float duration) {
  return MakeJump(Vector3Port::Functions(std::move(getter), std::move(setter)), nullptr, end, power, jumps,
                  duration, "Jump");
}

}  // namespace engine::Tweens
