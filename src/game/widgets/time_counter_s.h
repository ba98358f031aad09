#pragma once
// A count-down display: whole seconds left (rounded up), white above 3 s and warningColor from 3 s
// down, and a bar that empties with the time. Runs on game time; shows its object while counting
// and hides it when done or stopped.
#include <functional>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class TimeCounterS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Color warningColor = engine::Color::Red();
  /// A filled image: full at the start, empty at the end.
  engine::Ref<engine::ui::Image> progressImage;
  /// The running count-down.
  engine::Tween tween;

  /// Counts `time` game seconds down to 0, then hides and calls `finish` (may be empty). A running
  /// count-down is replaced (its finish is dropped).
  void CountDown(float time, std::function<void()> finish);
  /// Ends the count-down and hides, without calling its finish.
  void StopCountDown();

  static void Reflect(engine::TypeBuilder<TimeCounterS>& t) {
    t.Field("text", &TimeCounterS::text)
        .Field("warningColor", &TimeCounterS::warningColor)
        .Field("progressImage", &TimeCounterS::progressImage);
  }

 private:
  void Show(float value, float total);
};
