/*
 * Scales the transform from the opposite state's size to the requested one, with mustWait choosing
 * whether finish runs up front or on completion.
 */
#include "kodo/animation/graphic_scale.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void GraphicScale::PlayAnimation(GraphicState state, Callback finish) {
  // Runs before the scale is touched. The test at the end is the exact opposite on mustWait, so
  // finish is never both called here and attached to the tween.
  if (!mustWait && finish) finish();
  ApplyConfigs(GetOpositeConfigs(state));
  doingTween.Kill();
  const ScaleConfigs& target = GetConfigs(state);
  doingTween = engine::Tweens::Scale(&transform(), target.Scale, target.TimeDo)
                   .SetEase(target.Ease)
                   .SetDelay(delayPlay)
                   .SetUpdate(true)
                   .SetTarget(this);
  if (mustWait && finish) doingTween.OnComplete(std::move(finish));
}

void GraphicScale::KillAnimation() { doingTween.Kill(); }

void GraphicScale::ApplyConfigs(const ScaleConfigs& configs) { transform().SetLocalScale(configs.Scale); }

}  // namespace KodoExtension::Animation
