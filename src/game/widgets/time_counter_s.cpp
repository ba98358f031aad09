/*
 * Runs a visible count-down on one linear tween and reports its end through a callback. CountDown
 * shows the object and starts the tween, whose steps redraw through Show; completion or
 * StopCountDown hides the object again.
 */
#include "game/widgets/time_counter_s.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

void TimeCounterS::CountDown(float time, std::function<void()> finish) {
  sceneObject().SetActive(true);
  tween.Kill();
  Show(time, time);
  engine::Ref<TimeCounterS> self(this);
  tween = engine::Tweens::Value(time, 0, time,
                                [self, time](float value) {
                                  if (TimeCounterS* live = self.Get()) live->Show(value, time);
                                })
              .SetEase(engine::Ease::Linear)
              .SetTarget(this)
              .OnComplete([self, finish = std::move(finish)] {
                // Hidden before finish runs, so a finish that starts a new count-down here keeps
                // it visible.
                if (TimeCounterS* live = self.Get()) live->sceneObject().SetActive(false);
                if (finish) finish();
              });
}

void TimeCounterS::StopCountDown() {
  tween.Kill();
  sceneObject().SetActive(false);
}

void TimeCounterS::Show(float value, float total) {
  if (engine::ui::Text* label = text.Get()) {
    label->SetText(std::to_string(static_cast<long>(std::ceil(value))));
    // The colour turns as the rounded-up number reaches 3: 3.2 shows a white 4, 3.0 a 3 in
    // warningColor.
    label->SetColor(value > 3 ? engine::Color::White() : warningColor);
  }
  if (engine::ui::Image* bar = progressImage.Get()) bar->SetFillAmount(total > 0 ? value / total : 0);
}
