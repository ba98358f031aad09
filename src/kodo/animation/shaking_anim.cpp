/*
 * Loops a shake tween around the transform's position and puts the captured position back on Stop.
 */
#include "kodo/animation/shaking_anim.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

// Captured once, before any shake, so Stop undoes the offset; a move made later is lost when Stop
// runs.
void ShakingAnim::OnCreate() { rootPosition = transform().localPosition(); }

void ShakingAnim::Play() {
  tween.Kill();
  engine::Tweens::ShakeOptions options;
  options.vibrato = 10;
  options.randomness = 90;
  options.snapping = false;
  options.fadeOut = true;
  tween = engine::Tweens::ShakePosition(&transform(), timeDo, strength, options)
              .SetEase(engine::Ease::Linear)
              .SetLoops(-1)
              .SetTarget(this);
}

void ShakingAnim::Stop() {
  tween.Kill();
  transform().SetLocalPosition(rootPosition);
}

}  // namespace KodoExtension::Animation
