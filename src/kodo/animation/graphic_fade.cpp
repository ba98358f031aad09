/*
 * Fades a UI group between the alphas of two configurations. PlayAnimation drops the running fade,
 * jumps to the opposite state's alpha and tweens to the requested one, handing finish to the
 * tween. ApplyConfigs sets an alpha directly without touching the tween, so a caller that wants it
 * to last kills the fade first.
 */
#include "kodo/animation/graphic_fade.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void GraphicFade::OnCreate() { group = GetComponent<engine::ui::UIGroup>(); }

engine::ui::UIGroup* GraphicFade::Group() {
  // Looked up again when the reference is empty, so a call made before OnCreate still finds the
  // group.
  if (!group) group = GetComponent<engine::ui::UIGroup>();
  if (!group) {
    engine::Log::Error("GraphicFade on \"" + sceneObject().name() +
                       "\" has no UIGroup beside it; nothing to fade");
  }
  return group.Get();
}

void GraphicFade::PlayAnimation(GraphicState state, Callback finish) {
  doingTween.Kill();
  engine::ui::UIGroup* g = Group();
  if (!g) {
    // Reported as done so the screen is not left waiting forever.
    if (finish) finish();
    return;
  }
  // The fade starts from the other state's alpha, not the current one: with Visible at 1 and
  // Hidden at 0, playing Visible sets 0 and then rises to 1 over Visible's TimeDo.
  g->SetAlpha(GetOpositeConfigs(state).Alpha);
  const GraphicFadeConfig& target = GetConfigs(state);
  engine::Ref<engine::ui::UIGroup> ref = g;
  doingTween = engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                                  [ref](float a) {
                                    if (engine::ui::UIGroup* live = ref.Get()) live->SetAlpha(a);
                                  },
                                  target.Alpha, target.TimeDo)
                   .SetEase(target.Ease)
                   .SetUpdate(true)
                   .SetTarget(this);
  if (finish) doingTween.OnComplete(std::move(finish));
}

void GraphicFade::KillAnimation() { doingTween.Kill(); }

void GraphicFade::ApplyConfigs(const GraphicFadeConfig& configs) {
  if (engine::ui::UIGroup* g = Group()) g->SetAlpha(configs.Alpha);
}

}  // namespace KodoExtension::Animation
