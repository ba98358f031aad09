/*
 * Computes the two ends of a path along one axis and runs a coroutine that tweens the transform
 * between them until it is stopped. Play fixes both ends before the coroutine starts, so later
 * changes to distance, pivot, axis or reverse wait for the next Play. The tween in flight is kept
 * in playingTween, which lets Stop end the motion as well as the coroutine.
 */
#include "kodo/animation/yoyo_animation.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

namespace {
// Returns a reference, so GetPath can both read and write the chosen component.
float& AxisValue(engine::Vector3& v, AnimAxis axis) {
  switch (axis) {
    case AnimAxis::X:
      return v.x;
    case AnimAxis::Z:
      return v.z;
    case AnimAxis::Y:
      break;
  }
  return v.y;
}
}  // namespace

void YoYoAnimation::Reflect(engine::TypeBuilder<YoYoAnimation>& t) {
  t.Base<LoopingAnim>();
  t.Field("reverse", &YoYoAnimation::reverse).Field("distance", &YoYoAnimation::distance);
  t.Field("timeDo", &YoYoAnimation::timeDo).Field("timeDelay", &YoYoAnimation::timeDelay);
  t.Field("useStay", &YoYoAnimation::useStay).Field("timeStay1", &YoYoAnimation::timeStay1);
  t.Field("timeStay2", &YoYoAnimation::timeStay2).Field("gizmosSize", &YoYoAnimation::gizmosSize);
  t.Field("ease", &YoYoAnimation::ease).Field("axis", &YoYoAnimation::axis);
  t.Field("pivot", &YoYoAnimation::pivot).Field("loopType", &YoYoAnimation::loopType);
  t.Field("alwayUpdate", &YoYoAnimation::alwayUpdate);
}

void YoYoAnimation::GetPath(engine::Vector3 from, engine::Vector3& first, engine::Vector3& second) const {
  first = from;
  second = from;
  const float p = AxisValue(from, axis);
  float low = p;
  float high = p + distance;
  // With p = 2 and distance = 1, Center gives 1.5 to 2.5, Negative 1 to 2 and the default 2 to 3;
  // reverse then swaps which end comes first.
  if (pivot == AnimPivot::Center) {
    low = p - distance / 2;
    high = p + distance / 2;
  } else if (pivot == AnimPivot::Negative) {
    low = p - distance;
    high = p;
  }
  AxisValue(first, axis) = reverse ? high : low;
  AxisValue(second, axis) = reverse ? low : high;
}

void YoYoAnimation::Play() {
  engine::Vector3 first, second;
  GetPath(transform().localPosition(), first, second);
  StartRoutine(Run(first, second));
}

void YoYoAnimation::Stop() {
  // The tween runs apart from the coroutine and would carry on to its end point if only the
  // routine were stopped. The transform stays where it was, and a later Play measures from there.
  playingTween.Kill();
  StopAllRoutines();
}

engine::Tween YoYoAnimation::MoveTo(engine::Vector3 point) {
  playingTween = engine::Tweens::MoveLocal(&transform(), point, timeDo)
                     .SetEase(ease)
                     .SetUpdate(alwayUpdate)
                     .SetTarget(this);
  return playingTween;
}

engine::detail::WaitAwaiter YoYoAnimation::Wait(float seconds) const {
  return alwayUpdate ? engine::WaitRealSeconds(seconds) : engine::WaitSeconds(seconds);
}

engine::Routine YoYoAnimation::Run(engine::Vector3 first, engine::Vector3 second) {
  transform().SetLocalPosition(first);
  co_await Wait(timeDelay);
  for (;;) {
    const engine::Tween there = MoveTo(second);
    // Captures its own copy of the handle, so the test stays on this move whatever playingTween
    // holds later.
    auto thereDone = [there] { return !there.IsActive(); };
    co_await engine::WaitUntil(thereDone);
    if (useStay) co_await Wait(timeStay1);
    const engine::Tween back = MoveTo(first);
    auto backDone = [back] { return !back.IsActive(); };
    co_await engine::WaitUntil(backDone);
    if (useStay) co_await Wait(timeStay2);
  }
}

}  // namespace KodoExtension::Animation
