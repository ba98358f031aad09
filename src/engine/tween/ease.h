#pragma once
// Easing curves: progress in [0, 1] mapped to eased progress; every built-in curve gives exactly 0 at
// 0 and exactly 1 at 1 (Back and Elastic overshoot in between).
#include <vector>

namespace engine {

// After Linear, each family comes as In, Out, InOut.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The easing of a tween that was given none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress; `t` is clamped to [0, 1] first.
float EaseEvaluate(Ease ease, float t);

/// One key of a custom curve: value at `time`, with slopes (value per unit time) on each side.
struct EaseKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

/// A custom easing curve through keys (cubic Hermite between neighbours). Outside the first and last
/// key's times the curve holds the end values.
class EaseCurve {
 public:
  EaseCurve() = default;
  /// Keys in any order; they are sorted by time. An empty list gives the linear curve (logged).
  explicit EaseCurve(std::vector<EaseKey> keys);
  /// Straight keys from (0, 0) to (1, 1).
  static EaseCurve Linear();

  float Evaluate(float t) const;
  const std::vector<EaseKey>& keys() const { return keys_; }

 private:
  std::vector<EaseKey> keys_;
};

}  // namespace engine
