#include "kodo/animation/spinning_anim.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

namespace {
float Turn(bool spin, bool reverse) { return spin ? (reverse ? -360.0f : 360.0f) : 0.0f; }
}  // namespace

void SpinningAnim::OnCreate() { rootRotation = transform().localRotation(); }

void SpinningAnim::Play() {
  Stop();
  const engine::Vector3 turn{Turn(spinX, reverseX), Turn(spinY, reverseY), Turn(spinZ, reverseZ)};
  // Each pass adds a full turn to where it started, so restarting a pass is seamless.
  playingTween = engine::Tweens::LocalRotate(&transform(), turn, timeDo, engine::RotateMode::LocalAxisAdd)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart)
                     .SetUpdate(true)
                     .SetTarget(this);
}

void SpinningAnim::Stop() {
  playingTween.Kill();
  transform().SetLocalRotation(rootRotation);
}

}  // namespace KodoExtension::Animation
