#pragma once
// Moves its transform back and forth along one local axis, endlessly, from a routine. The path is
// measured from the local position at Play. Real time with alwayUpdate, else game time.
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "kodo/animation/anim_axis.h"
#include "kodo/animation/looping_anim.h"

namespace KodoExtension::Animation {

class YoYoAnimation : public LoopingAnim {
 public:
  /// Start at the high end of the path instead of the low one.
  bool reverse = false;
  /// Length of the path, in local units.
  float distance = 0.1f;
  /// Seconds per move. [> 0]
  float timeDo = 1;
  /// Seconds at the first point before the first move.
  float timeDelay = 0;
  bool useStay = false;
  /// Seconds of rest at the second point, then at the first (with useStay).
  float timeStay1 = 0;
  float timeStay2 = 0;
  /// Size of the path markers of authoring tools.
  float gizmosSize = 0.1f;
  engine::Ease ease = engine::Ease::InOutSine;
  AnimAxis axis = AnimAxis::Y;
  AnimPivot pivot = AnimPivot::Positive;
  /// Kept for templates; the motion always goes there and back.
  engine::LoopType loopType = engine::LoopType::Yoyo;
  bool alwayUpdate = true;
  engine::Tween playingTween;

  void Play() override;
  void Stop() override;

  /// The two local positions of the path from `from`, in travel order (first is where it starts).
  void GetPath(engine::Vector3 from, engine::Vector3& first, engine::Vector3& second) const;

  static void Reflect(engine::TypeBuilder<YoYoAnimation>& t);

 private:
  engine::Routine Run(engine::Vector3 first, engine::Vector3 second);
  engine::Tween MoveTo(engine::Vector3 point);
  engine::detail::WaitAwaiter Wait(float seconds) const;
};

}  // namespace KodoExtension::Animation
