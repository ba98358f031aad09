/*
 * Tweens plain values through callbacks by wrapping them in drivers that are handed to
 * TweenManager. Float, Vector2 and Color share one template that mixes values in a straight line,
 * while Vector3 and Quaternion go to the separate vector and rotation drivers through function
 * ports. The template's capture step settles the two end points, and its apply step then turns
 * progress into a value for the setter, so capture has to come first.
 */
#include "engine/tween/value_tweens.h"

#include <cmath>

#include "engine/tween/detail/rotation_driver.h"
#include "engine/tween/detail/vector_driver.h"
#include "engine/tween/tween_manager.h"

namespace engine::Tweens {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
// Unclamped because Apply passes t above 1 once increments are added; a clamped mix would stop at
// b.
Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
float Size(float a, float b) { return std::fabs(b - a); }
float Size(Vector2 a, Vector2 b) { return (b - a).Magnitude(); }
// Distance in four dimensions: alpha counts as much as the colour channels, so a pure fade still
// has a length.
float Size(Color a, Color b) {
  return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) + (b.b - a.b) * (b.b - a.b) +
                   (b.a - a.a) * (b.a - a.a));
}
float Plus(float a, float b) { return a + b; }
Vector2 Plus(Vector2 a, Vector2 b) { return a + b; }
Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Straight-line values behind a getter and a setter; without a getter the start is fixed.
template <class T>
class ValueDriver final : public detail::TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T start, T end)
      : get_(std::move(get)), set_(std::move(set)), start_(start), end_(end) {}

  // Turns the requested end into absolute end points. With a getter returning 2 and an end of 5,
  // relative gives 2 to 7; adding from swaps them, giving 7 to 2. Both fields are overwritten, so
  // a second relative capture would add the start again.
  bool Capture(detail::CaptureFlags flags) override {
    const T current = get_ ? get_() : start_;
    const T target = flags.relative ? Plus(current, end_) : end_;
    start_ = flags.from ? target : current;
    end_ = flags.from ? current : target;
    return true;
  }

  // Each increment shifts the value by one whole start-to-end span: from 0 to 10, t 0.5 with 2
  // increments gives 2.5 spans, so 25. An empty setter makes this a no-op that still reports
  // success.
  bool Apply(float t, int increments, detail::WaypointSink&) override {
    if (!set_) return true;
    // The exact end value when a pass ends, not one rounded on the way.
    if (t == 1.0f && increments == 0) {
      set_(end_);
    } else {
      set_(Lerp(start_, end_, t + static_cast<float>(increments)));
    }
    return true;
  }

  float Magnitude() const override { return Size(start_, end_); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_, end_;
};

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  // T{} only fills the start until Capture replaces it with the getter's value; with an empty
  // getter it stays the start.
  return TweenManager::NewTweener(
      std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), T{}, end), duration, nullptr);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Make<float>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  return Make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return Make<Color>(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return TweenManager::NewTweener(
      std::make_unique<detail::VectorDriver>(
          detail::Vector3Port::Functions(std::move(getter), std::move(setter)), end),
      duration, nullptr);
}

Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration) {
  return TweenManager::NewTweener(
      std::make_unique<detail::RotationDriver>(
          detail::QuaternionPort::Functions(std::move(getter), std::move(setter)), end),
      duration, nullptr);
}

Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
  // The null getter makes Capture keep `from` as the start instead of reading a current value.
  return TweenManager::NewTweener(std::make_unique<ValueDriver<float>>(nullptr, std::move(onValue), from, to),
                                  duration, nullptr);
}

}  // namespace engine::Tweens
