/*
 * Drives a number and a bar from one linear tween whose value is the seconds left.
 */
#include "game/widgets/count_down_group_s.h"

#include <cmath>
#include <string>

#include "engine/tween/tweens.h"

void CountDownGroupS::CountDown(float time) {
  if (engine::ui::Image* bar = progressImage.Get()) bar->SetFillAmount(1);
  // Killed before the zero case returns, or an older count-down would write over the 0.
  tween.Kill();
  // Written as a negation so that NaN ends here too, along with zero and negative times.
  if (!(time > 0)) {
    Show(0, 0);
    return;
  }
  // The first tween step comes a frame later: show the full time until then.
  Show(time, time);
  engine::Ref<CountDownGroupS> self(this);
  tween = engine::Tweens::Value(time, 0, time,
                                [self, time](float value) {
                                  if (CountDownGroupS* live = self.Get()) live->Show(value, time);
                                })
              .SetEase(engine::Ease::Linear)
              .SetTarget(this);
}

void CountDownGroupS::Show(float value, float total) {
  if (engine::ui::Text* label = timeText.Get()) {
    label->SetText(std::to_string(static_cast<long>(std::floor(value))));
  }
  // With 2.5 of 10 seconds left the bar stands at 0.25 and the label reads 2.
  if (engine::ui::Image* bar = progressImage.Get()) bar->SetFillAmount(total > 0 ? value / total : 0);
}
