/*
 * Turns linear progress into eased progress, by formula or by a keyed curve. EaseEvaluate settles
 * both ends itself and passes only values between 0 and 1 to the private Evaluate, whose formulas
 * rely on that: some narrowly miss the exact ends, and the circular ones take square roots that
 * need the range. EaseCurve stands apart: its constructor sorts the keys by time, and its Evaluate
 * searches them by that order.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// With this factor InBack dips to about -0.1 near t = 0.42 before it rises.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The formulas multiply this by 10t, so one oscillation takes 0.3 of the progress; kElasticInOut,
// multiplied by 20t, gives 0.225.
constexpr float kElastic = 2.0f * mathf::kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * mathf::kPi / 4.5f;

float Pow(float base, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= base;
  return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas of equal curvature. As n = d * d, the first reaches 1 at t = 1/d (0.364). Each
// later one shifts t to its own centre and adds the height of its low point, so it touches 1 where
// it meets its neighbour: the second spans 0.5/d either side of its centre, and 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t) {
  using mathf::kPi;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // At t = 0 this would give 2^-10, about 0.001, which is why the ends are handled by the
      // caller.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                      : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0, which makes this InBack mirrored: 1 - InBack(1 - t).
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOut;
      return t < 0.5f
                 ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) * 0.5f
                 : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) *
                       0.5f;
    }
    case Ease::InElastic:
      // The phase 10.75 puts the sine on a peak at t = 1: -sin(-0.75 * kElastic) = -sin(-pi/2) =
      // 1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                       0.5f
                 : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) *
                           0.5f +
                       1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height; the two join at 0.5.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace

// The negated test also sends a NaN to 0.
float EaseEvaluate(Ease ease, float t) {
  // Exact ends, so a finished tween lands on its end value bit for bit.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Evaluate(ease, t);
}

// Linear() builds on the default constructor, so falling back to it here does not recurse. The
// sort is stable: keys with equal times keep the order given, and two of them form a step from the
// first value to the second.
EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
  if (keys_.empty()) {
    Log::Error("EaseCurve: no keys given; using the linear curve");
    keys_ = Linear().keys_;
    return;
  }
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Linear() {
  EaseCurve c;
  c.keys_ = {{0, 0, 1, 1}, {1, 1, 1, 1}};
  return c;
}

float EaseCurve::Evaluate(float t) const {
  // A default-constructed curve has no keys and passes t through unclamped, unlike Linear(), which
  // holds 0 and 1 outside its keys.
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key later than t. Since t lies strictly between the first and last times, a key
  // always precedes it.
  const auto hi =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const EaseKey& k) { return v < k.time; });
  const EaseKey& b = *hi;
  const EaseKey& a = *(hi - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // With Linear()'s keys and t = 0.25, the terms below are 0 + 0.140625 + 0.15625 - 0.046875 =
  // 0.25.
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite basis; tangents are per unit time, so they scale with the span.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace engine
