/*
 * Runs a routine that tweens the image to one colour, waits for that tween to end, then moves to
 * the next and wraps round at the end of the list. Play starts the routine after clearing any
 * earlier run, and Stop has to end both the routine and the tween it is waiting on.
 */
#include "kodo/animation/coloring_anim.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace KodoExtension::Animation {

void ColoringAnim::OnCreate() {
  if (!image) image = GetComponent<engine::ui::Image>();
}

std::string ColoringAnim::TweenId() const { return "ColoringAnim" + std::to_string(GetInstanceID()); }

void ColoringAnim::Play() {
  Stop();
  if (!image) {
    engine::Log::Error("ColoringAnim on \"" + sceneObject().name() + "\" has no Image to colour");
    return;
  }
  // With no colours Cycle would loop forever without reaching its co_await, so the routine must
  // not start.
  if (colors.empty()) {
    engine::Log::Error("ColoringAnim on \"" + sceneObject().name() + "\" has an empty colors list");
    return;
  }
  routine_ = StartRoutine(Cycle());
}

void ColoringAnim::Stop() {
  // Both halves are needed: the tween alone would finish its colour, and the routine alone would
  // see the wait end and start the next one.
  engine::Tweens::KillById(TweenId());
  if (routine_) StopRoutine(routine_);
  routine_ = {};
}

engine::Routine ColoringAnim::Cycle() {
  const std::string id = TweenId();
  for (;;) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      engine::Ref<engine::ui::Image> ref = image;
      // Checked before each colour, so the routine ends once the image is gone.
      if (!ref) co_return;
      const engine::Tween tween =
          engine::Tweens::To([ref] { return ref ? ref->color : engine::Color::White(); },
                             [ref](engine::Color c) {
                               if (engine::ui::Image* live = ref.Get()) live->SetColor(c);
                             },
                             colors[i], timeDo)
              .SetEase(engine::Ease::Linear)
              .SetId(id)
              .SetTarget(this);
      co_await engine::WaitWhile([tween] { return tween.IsActive(); });
    }
  }
}

}  // namespace KodoExtension::Animation
