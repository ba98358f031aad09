#pragma once
// Swings its transform between two local rotations, endlessly, on real time.
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class ClockWiseAnimation : public LoopingAnim {
 public:
  /// Seconds per half swing. [> 0]
  float timeDo = 0.5f;
  /// Euler degrees.
  engine::Vector3 startAngle{0, 0, -15};
  engine::Vector3 endAngle{0, 0, 15};
  engine::Ease ease = engine::Ease::InOutSine;
  engine::Sequence currentSeq;
  /// Angle about Z, in degrees, that Stop leaves the transform at.
  float rootAngle = 0;

  void Play() override;
  void Stop() override;

  static void Reflect(engine::TypeBuilder<ClockWiseAnimation>& t) {
    t.Base<LoopingAnim>();
    t.Field("timeDo", &ClockWiseAnimation::timeDo).Field("startAngle", &ClockWiseAnimation::startAngle);
    t.Field("endAngle", &ClockWiseAnimation::endAngle).Field("ease", &ClockWiseAnimation::ease);
    t.Field("rootAngle", &ClockWiseAnimation::rootAngle);
  }
};

}  // namespace KodoExtension::Animation
