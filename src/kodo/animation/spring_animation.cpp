/*
 * Chains two scale tweens through a completion callback and keeps the current one in animTween, so
 * that Play and Stop can drive either step through the same handle.
 */
#include "kodo/animation/spring_animation.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void SpringAnimation::Play(std::function<void()> finish) {
  // Grow then shrink: at most two steps to bring an earlier play to its end.
  for (int i = 0; i < 2 && animTween.IsActive(); ++i) Stop();
  animTween.Kill();
  engine::Transform* t = &transform();
  // Starts from the rest scale whatever the transform held before, so the shrink ends where the
  // grow began.
  t->SetLocalScale(originalScale);
  animTween = engine::Tweens::Scale(t, scaleUp, timeScaleUp)
                  .SetEase(engine::Ease::InOutSine)
                  .SetUpdate(true)
                  .SetTarget(this)
                  .OnComplete([this, t, finish = std::move(finish)]() mutable {
                    animTween = engine::Tweens::Scale(t, originalScale, timeScaleDown)
                                    .SetEase(engine::Ease::InOutSine)
                                    .SetUpdate(true)
                                    .SetTarget(this);
                    if (finish) animTween.OnComplete(std::move(finish));
                  });
}

void SpringAnimation::Stop() { animTween.Complete(); }

void SpringAnimation::SetUpScale(float scale) {
  // Call this at rest: in mid-play it would take the partly grown scale as the rest scale.
  originalScale = transform().localScale();
  scaleUp = originalScale * scale;
}

}  // namespace KodoExtension::Animation
