#pragma once
// cos and sin of a half-angle that grows with a tween's progress, asked once a frame by a rotation
// driver. Progress usually moves by the same step frame after frame, so the pair is turned on by the
// remembered step (a dozen multiplies) instead of calling cos and sin; a step that differs a little
// is corrected to second order, a new one is measured once. Every kExactEvery-th value is computed
// afresh, so rounding stays that of a few steps however long the tween runs.
#include <cmath>
#include <limits>

#include "engine/math/quaternion.h"

namespace engine::detail {

class SteadyTurn {
 public:
  static constexpr int kExactEvery = 16;

  /// Radians of half-angle per unit of progress. Forgets the last value and step.
  void Reset(float halfRadians) {
    half_ = halfRadians;
    run_ = -1;
    stepK_ = std::numeric_limits<float>::quiet_NaN();
  }

  /// cos and sin of `halfRadians * k`.
  void At(float k, float* c, float* s) {
    if (run_ < 0 || run_ >= kExactEvery) {
      const float a = half_ * k;
      c_ = std::cos(a);
      s_ = std::sin(a);
      run_ = 0;
    } else {
      const float dk = k - k_;
      float e = (dk - stepK_) * half_;  // radians this step differs from the remembered one
      if (!(std::fabs(e) <= kMaxCorrection)) {
        const float a = dk * half_;
        stepK_ = dk;
        stepC_ = std::cos(a);
        stepS_ = std::sin(a);
        e = 0;
      }
      const float e2 = 1.0f - 0.5f * e * e;
      const float sc = stepC_ * e2 - stepS_ * e;
      const float ss = stepS_ * e2 + stepC_ * e;
      const float nc = c_ * sc - s_ * ss;
      s_ = s_ * sc + c_ * ss;
      c_ = nc;
      ++run_;
    }
    k_ = k;
    *c = c_;
    *s = s_;
  }

 private:
  // The third-order term left out, e^3 / 6, stays below a tenth of a float's rounding at 1.
  static constexpr float kMaxCorrection = 4e-3f;

  float half_ = 0;
  float k_ = 0, c_ = 1, s_ = 0;  // the last value
  float stepK_ = std::numeric_limits<float>::quiet_NaN(), stepC_ = 1, stepS_ = 0;
  int run_ = -1;  // values since the last exact one; -1: none yet
};

/// A turn about one axis from a start rotation, as start * cos + across * sin of the half-angle.
struct SteadySpin {
  Quaternion start{};
  Quaternion across{};
  SteadyTurn turn;

  Quaternion At(float k) {
    float c, s;
    turn.At(k, &c, &s);
    const Quaternion& p = start;
    const Quaternion& q = across;
    return {p.x * c + q.x * s, p.y * c + q.y * s, p.z * c + q.z * s, p.w * c + q.w * s};
  }
};

}  // namespace engine::detail
