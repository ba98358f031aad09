#pragma once
// A count-down bar and number: the number shows the whole seconds left (rounded down), the bar empties
// with the time. Runs on game time, so a pause freezes it.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class CountDownGroupS : public engine::Component {
 public:
  /// A filled image: 1 at the start, 0 at the end.
  engine::Ref<engine::ui::Image> progressImage;
  engine::Ref<engine::ui::Text> timeText;
  /// The running count-down.
  engine::Tween tween;

  /// Counts `time` seconds down to 0, replacing a running count-down.
  void CountDown(float time);

  static void Reflect(engine::TypeBuilder<CountDownGroupS>& t) {
    t.Field("progressImage", &CountDownGroupS::progressImage).Field("timeText", &CountDownGroupS::timeText);
  }

 private:
  void Show(float value, float total);
};
