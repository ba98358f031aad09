#pragma once
// The play timer, "mm:ss" (minutes not capped), from the gameplay manager's play clock.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/text.h"

class TimeDisplayS : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> timeText;
  // Authored, read by nothing yet.
  float timeMin = 0;
  engine::Color minColor{1, 1, 1, 1};

  /// Whole seconds (truncated) as minutes and seconds, each at least two digits: 75.9 is "01:15".
  static std::string Format(float seconds);

  void OnFirstFrame() override;
  void UpdateTime(float seconds);

  static void Reflect(engine::TypeBuilder<TimeDisplayS>& t) {
    t.Field("timeText", &TimeDisplayS::timeText)
        .Field("timeMin", &TimeDisplayS::timeMin)
        .Field("minColor", &TimeDisplayS::minColor);
  }

 private:
  // The clock ticks every frame; the text changes once a second.
  std::string shown_;
};
