/*
 * Takes a curtain through covering, holding and uncovering in one routine, with callbacks between
 * the phases. Run sets the order and the waits, while Fade only animates the alpha beside them, so
 * the timing rests on the waits and not on the tween.
 */
#include "kodo/gui/transition_gui.h"

#include "engine/core/scene_object.h"
#include "engine/tween/value_tweens.h"

namespace KodoExtension::GUI {

void TransitionGUI::OnFirstFrame() {
  // A transition begun before the first frame has already switched the curtain on, so it is left
  // alone.
  if (engine::ui::Image* c = curtain.Get(); c && !isShowing_) c->sceneObject().SetActive(false);
}

void TransitionGUI::Fade(float to) {
  fade_.Kill();
  engine::ui::Image* c = curtain.Get();
  if (!c) return;
  // The tween holds a Ref, so an image destroyed during the fade is skipped.
  engine::Ref<engine::ui::Image> ref(c);
  fade_ = engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                             [ref](float a) {
                               if (ref) ref->color.a = a;
                             },
                             to, timeOpen)
              .SetEase(engine::Ease::InOutSine)
              .SetUpdate(true)
              .SetTarget(c);
}

void TransitionGUI::ShowTransition(std::function<void()> onEndClose, std::function<void()> onStartOpen,
                                   std::function<void()> finish) {
  StopRoutine(routine_);
  routine_ = StartRoutine(Run(std::move(onEndClose), std::move(onStartOpen), std::move(finish)));
}

engine::Routine TransitionGUI::Run(std::function<void()> onEndClose, std::function<void()> onStartOpen,
                                   std::function<void()> finish) {
  engine::ui::Image* c = curtain.Get();
  if (c) {
    c->raycastTarget = true;
    c->color.a = 0;
    c->sceneObject().SetActive(true);
  }
  isShowing_ = true;
  Fade(1);
  co_await engine::WaitRealSeconds(timeOpen);
  // With the default times this runs at about 0.3 s, onStartOpen at 0.5 s and finish at 0.8 s.
  if (onEndClose) onEndClose();
  co_await engine::WaitRealSeconds(timeWait);
  if (onStartOpen) onStartOpen();
  // Looked up again, because the image may have gone during a wait or a callback.
  if (engine::ui::Image* now = curtain.Get()) now->raycastTarget = false;
  Fade(0);
  co_await engine::WaitRealSeconds(timeClose);
  if (engine::ui::Image* now = curtain.Get()) now->sceneObject().SetActive(false);
  isShowing_ = false;
  if (finish) finish();
}

}  // namespace KodoExtension::GUI
