#pragma once
// Pulses its transform's local scale between two values, endlessly, on real time.
#include "engine/math/vector.h"
#include "engine/tween/sequence.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class ScaleAnim : public LoopingAnim {
 public:
  engine::Vector3 originalScale{1, 1, 1};
  engine::Vector3 targetScale{0.9f, 0.9f, 0.9f};
  /// Seconds towards targetScale, then back. [> 0]
  float time = 0.5f;
  float time2 = 0.5f;
  engine::Sequence seq;

  void Play() override;
  void Stop() override;

  static void Reflect(engine::TypeBuilder<ScaleAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("originalScale", &ScaleAnim::originalScale).Field("targetScale", &ScaleAnim::targetScale);
    t.Field("time", &ScaleAnim::time).Field("time2", &ScaleAnim::time2);
  }
};

}  // namespace KodoExtension::Animation
