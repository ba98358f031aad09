#pragma once
// A one-shot squash: grows its local scale to scaleUp, shrinks back to originalScale, then reports.
// Real time.
#include "engine/assets/type_registry.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "kodo/animation/single_animation.h"

namespace KodoExtension::Animation {

class SpringAnimation : public SingleAnimation {
 public:
  /// Seconds of the grow step, then of the shrink step. [>= 0]
  float timeScaleUp = 0.1f;
  float timeScaleDown = 0.2f;
  engine::Vector3 originalScale{1, 1, 1};
  engine::Vector3 scaleUp{1.2f, 1.2f, 1.2f};
  /// The running step.
  engine::Tween animTween;

  /// A running play is first brought to its end (its finish runs).
  void Play(std::function<void()> finish) override;
  /// Completes the running step at once: during the grow this starts the shrink; during the shrink
  /// it delivers the pending finish.
  void Stop() override;
  /// Takes the current local scale as the rest scale and `scale` times it as the peak.
  void SetUpScale(float scale);

  static void Reflect(engine::TypeBuilder<SpringAnimation>& t) {
    t.Field("timeScaleUp", &SpringAnimation::timeScaleUp)
        .Field("timeScaleDown", &SpringAnimation::timeScaleDown);
    t.Field("originalScale", &SpringAnimation::originalScale).Field("scaleUp", &SpringAnimation::scaleUp);
  }
};

}  // namespace KodoExtension::Animation
