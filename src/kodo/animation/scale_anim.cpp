/*
 * Loops a two-leg scale sequence that begins and ends at originalScale, so neither a restart nor
 * Stop leaves a leftover size.
 */
#include "kodo/animation/scale_anim.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void ScaleAnim::Play() {
  seq.Kill();
  engine::Transform* t = &transform();
  t->SetLocalScale(originalScale);
  seq = engine::Tweens::NewSequence();
  // The legs have separate times: 0.5 and 0.5 make a one-second pulse.
  seq.Append(engine::Tweens::Scale(t, targetScale, time).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tweens::Scale(t, originalScale, time2).SetEase(engine::Ease::InOutSine));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}

void ScaleAnim::Stop() {
  seq.Kill();
  transform().SetLocalScale(originalScale);
}

}  // namespace KodoExtension::Animation
