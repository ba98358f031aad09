/*
 * Shakes a transform's local position, scale or rotation around its starting value. All offsets
 * are drawn when the tween is created: Prepare corrects the options, MakeOffsets fills the list
 * and a ShakeDriver takes it over. While playing, the driver only blends from one offset to the
 * next and adds the result to the value read in Capture. The list ends in a zero offset, which
 * brings the target home.
 */
#include "engine/tween/shake_tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/detail/ports.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

using detail::QuaternionPort;
using detail::Vector3Port;

// A private generator, seeded once per shake from the global one, so that a shake draws one number
// from the game's sequence however many offsets it makes.
class Scatter {
 public:
  // The shifts and xors below would give zero forever from a zero state, so the lowest bit is set.
  explicit Scatter(std::uint64_t seed) : state_(seed | 1u) {}
  float Next() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
  }
  // Draws points in a cube and keeps those inside the unit ball, since using the corners too would
  // favour the diagonals. Points very near the centre are dropped because dividing by their length
  // would be imprecise.
  Vector3 Direction() {
    for (;;) {
      const Vector3 v{Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1};
      const float sq = v.SqrMagnitude();
      if (sq > 1e-4f && sq <= 1.0f) return v / std::sqrt(sq);
    }
  }

 private:
  std::uint64_t state_;
};

// Needs the corrected options from Prepare. Vibrato 10 over 0.5 seconds gives five offsets, four
// random ones and the final zero; the minimum of two leaves at least one real offset in a very
// short shake.
std::vector<Vector3> MakeOffsets(float duration, Vector3 strength, const ShakeOptions& o) {
  const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(o.vibrato) * duration)));
  Scatter scatter(static_cast<std::uint64_t>(Random::Range(0, 0x7fffffff)));
  std::vector<Vector3> offsets(static_cast<std::size_t>(count));
  Vector3 dir = scatter.Direction();
  for (int i = 0; i + 1 < count; ++i) {
    if (i > 0) {
      // Away from the last offset, turned by up to `randomness` about some axis across it.
      Vector3 axis = Vector3::Cross(dir, scatter.Direction());
      // The cross product vanishes when the drawn direction is parallel to `dir`. Up serves as the
      // second try, and fails only when `dir` is itself vertical, where Right lies across it.
      if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Cross(dir, Vector3::Up());
      if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Right();
      // Zero randomness sends the next offset straight back; 90 lets it swing as far as sideways.
      const float turn = (scatter.Next() * 2 - 1) * o.randomness;
      dir = (Quaternion::AngleAxis(turn, axis) * -dir).Normalized();
    }
    // With five offsets the factors are 1, 0.75, 0.5 and 0.25, followed by the zero at the end.
    const float fade = o.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
    Vector3 offset = Vector3::Scale(dir, strength) * fade;
    // Rounded after fading, so late offsets of less than half a unit on an axis become zero there.
    if (o.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    offsets[static_cast<std::size_t>(i)] = offset;
  }
  offsets.back() = Vector3{};  // home again
  return offsets;
}

class ShakeDriver final : public detail::TweenDriver {
 public:
  enum class Kind { Vector, Rotation };

  ShakeDriver(Vector3Port vector, std::vector<Vector3> offsets)
      : kind_(Kind::Vector), vector_(std::move(vector)), offsets_(std::move(offsets)) {}
  ShakeDriver(QuaternionPort rotation, std::vector<Vector3> offsets)
      : kind_(Kind::Rotation), rotation_(std::move(rotation)), offsets_(std::move(offsets)) {}

  // Only the port that matches the kind is read or written; the other stays as it was
  // default-constructed.
  bool Capture(detail::CaptureFlags) override {
    return kind_ == Kind::Vector ? vector_.Read(&startVector_) : rotation_.Read(&startRotation_);
  }

  bool Apply(float t, int, detail::WaypointSink&) override {
    // Each offset gets an equal share of the pass. With five offsets, t = 0.5 gives x = 2.5, which
    // is halfway from the second offset to the third.
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(offsets_.size());
    // At t = 1, x equals the size, one past the last index. Held to the last offset, the blend
    // factor becomes 1 and lands on the final zero.
    const auto i = std::min(static_cast<std::size_t>(x), offsets_.size() - 1);
    const Vector3 a = i == 0 ? Vector3{} : offsets_[i - 1];
    const Vector3 offset = Vector3::LerpUnclamped(a, offsets_[i], x - static_cast<float>(i));
    if (kind_ == Kind::Vector) return vector_.Write(startVector_ + offset);
    // Multiplied on the right, so the offset turns about the target's own axes as they stood at
    // the start.
    return rotation_.Write(startRotation_ * Quaternion::Euler(offset));
  }

 private:
  Kind kind_;
  Vector3Port vector_;
  QuaternionPort rotation_;
  std::vector<Vector3> offsets_;
  Vector3 startVector_{};
  Quaternion startRotation_{};
};

// Only a missing transform stops the creation; the other values are corrected in the caller's
// copy. The negated range test also catches NaN, which becomes 0.
bool Prepare(const Transform* t, ShakeOptions& o, const char* creator) {
  if (!t) {
    Log::Error(std::string("Tweens::") + creator + ": no transform given; nothing was created");
    return false;
  }
  if (o.vibrato < 1) {
    Log::Error(std::string("Tweens::") + creator + ": vibrato " + std::to_string(o.vibrato) +
               " is below 1; using 1");
    o.vibrato = 1;
  }
  if (!(o.randomness >= 0.0f && o.randomness <= 180.0f)) {
    Log::Error(std::string("Tweens::") + creator + ": randomness " + std::to_string(o.randomness) +
               " is outside [0, 180]; clamped");
    o.randomness = std::clamp(o.randomness >= 0.0f ? o.randomness : 0.0f, 0.0f, 180.0f);
  }
  return true;
}

Tween ShakeVector(Transform* t, detail::VectorChannel channel, float duration, Vector3 strength,
                  ShakeOptions o, const char* creator) {
  if (!Prepare(t, o, creator)) return Tween();
  // Rounding to whole units is kept for positions; a scale shake with strength 0.3 would otherwise
  // round to no movement.
  if (channel != detail::VectorChannel::LocalPosition) o.snapping = false;
  auto driver =
      std::make_unique<ShakeDriver>(Vector3Port::Channel(*t, channel), MakeOffsets(duration, strength, o));
  // Linear easing keeps the offsets evenly spaced in time.
  return TweenManager::NewTweener(std::move(driver), duration, t).SetEase(Ease::Linear);
}

}  // namespace

Tween ShakePosition(Transform* t, float duration, Vector3 strength, const ShakeOptions& options) {
  return ShakeVector(t, detail::VectorChannel::LocalPosition, duration, strength, options, "ShakePosition");
}

Tween ShakePosition(Transform* t, float duration, float strength, const ShakeOptions& options) {
  return ShakePosition(t, duration, Vector3{strength, strength, strength}, options);
}

Tween ShakeScale(Transform* t, float duration, Vector3 strength, const ShakeOptions& options) {
  return ShakeVector(t, detail::VectorChannel::LocalScale, duration, strength, options, "ShakeScale");
}

// Builds its own driver because a rotation needs a quaternion port, which ShakeVector does not
// handle. The options are copied so that Prepare can correct them.
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, const ShakeOptions& options) {
  ShakeOptions o = options;
  if (!Prepare(t, o, "ShakeRotation")) return Tween();
  o.snapping = false;
  auto driver =
      std::make_unique<ShakeDriver>(QuaternionPort::Channel(*t, detail::RotationChannel::LocalRotation),
                                    MakeOffsets(duration, strength, o));
  return TweenManager::NewTweener(std::move(driver), duration, t).SetEase(Ease::Linear);
}

}  // namespace engine::Tweens
