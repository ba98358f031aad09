/*
 * Slides a rectangle from the opposite state's position to the requested one. PlayAnimation places
 * it, replaces the running tween and passes finish on to the new one, while Target supplies the
 * rectangle to both the tween and ApplyConfigs.
 */
#include "kodo/animation/graphic_move.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void GraphicMove::OnCreate() { target = &engine::ui::RectTransform::Require(sceneObject()); }

engine::ui::RectTransform& GraphicMove::Target() {
  if (!target) target = &engine::ui::RectTransform::Require(sceneObject());
  return *target.Get();
}

void GraphicMove::PlayAnimation(GraphicState state, Callback finish) {
  // Placed before the delay, so the element waits at its starting point. With Hidden at (0, -500),
  // Visible at (0, 0), delayPlay 0.2 and TimeDo 0.5, playing Visible holds at -500 for 0.2 seconds
  // and arrives after 0.7.
  ApplyConfigs(GetOpositeConfigs(state));
  moveTween.Kill();
  const MoveConfigs& to = GetConfigs(state);
  engine::Ref<engine::ui::RectTransform> ref = &Target();
  moveTween = engine::Tweens::To([ref] { return ref ? ref->anchoredPosition : engine::Vector2{}; },
                                 [ref](engine::Vector2 p) {
                                   if (engine::ui::RectTransform* live = ref.Get())
                                     live->SetAnchoredPosition(p);
                                 },
                                 to.AnchorPosition, to.TimeDo)
                  .SetEase(to.Ease)
                  .SetDelay(delayPlay)
                  .SetUpdate(true)
                  .SetTarget(this);
  if (finish) moveTween.OnComplete(std::move(finish));
}

void GraphicMove::KillAnimation() { moveTween.Kill(); }

void GraphicMove::ApplyConfigs(const MoveConfigs& configs) {
  Target().SetAnchoredPosition(configs.AnchorPosition);
}

}  // namespace KodoExtension::Animation
