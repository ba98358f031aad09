/*
 * Builds a looping two-leg sequence, there and back, that Play restarts from startAngle and Stop
 * ends at a resting angle.
 */
#include "kodo/animation/clock_wise_animation.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void ClockWiseAnimation::Play() {
  currentSeq.Kill();
  engine::Transform* t = &transform();
  t->SetLocalEulerAngles(startAngle);
  currentSeq = engine::Tweens::NewSequence();
  // Ending back at startAngle makes the loop restart without a jump; with timeDo 0.5 one loop
  // lasts 1 second.
  currentSeq.Append(engine::Tweens::LocalRotate(t, endAngle, timeDo).SetEase(ease))
      .Append(engine::Tweens::LocalRotate(t, startAngle, timeDo).SetEase(ease));
  currentSeq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}

void ClockWiseAnimation::Stop() {
  currentSeq.Kill();
  engine::Vector3 euler = transform().localEulerAngles();
  // Only Z is reset; X and Y stay as the swing left them.
  euler.z = rootAngle;
  transform().SetLocalEulerAngles(euler);
}

}  // namespace KodoExtension::Animation
