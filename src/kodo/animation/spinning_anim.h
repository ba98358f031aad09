#pragma once
// Spins its transform a full turn about each chosen local axis every timeDo seconds, endlessly, on
// real time.
#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class SpinningAnim : public LoopingAnim {
 public:
  bool spinX = false;
  bool spinY = false;
  bool spinZ = false;
  /// Turn the other way (-360 degrees) about that axis.
  bool reverseX = false;
  bool reverseY = false;
  bool reverseZ = false;
  /// Seconds per full turn. [> 0]
  float timeDo = 5;
  engine::Tween playingTween;
  /// Local rotation captured when created; Stop returns to it.
  engine::Quaternion rootRotation{};

  void OnCreate() override;
  void Play() override;
  void Stop() override;

  static void Reflect(engine::TypeBuilder<SpinningAnim>& t) {
    t.Base<LoopingAnim>();
    t.Field("spinX", &SpinningAnim::spinX).Field("spinY", &SpinningAnim::spinY);
    t.Field("spinZ", &SpinningAnim::spinZ).Field("reverseX", &SpinningAnim::reverseX);
    t.Field("reverseY", &SpinningAnim::reverseY).Field("reverseZ", &SpinningAnim::reverseZ);
    t.Field("timeDo", &SpinningAnim::timeDo);
  }
};

}  // namespace KodoExtension::Animation
