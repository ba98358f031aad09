#pragma once
// "关卡 i/n" and its bar: the last unlocked stage over all worlds, refreshed when a stage unlocks and
// when the game restarts.
#include <string>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class StageDataS;

class StageProgressUIS : public engine::Component {
 public:
  static constexpr const char* kTextKey = "play.stage_progress";

  engine::Ref<engine::ui::Text> percentText;
  engine::Ref<engine::ui::Image> progressFill;

  /// The table's "关卡 {0}/{1}" with stage index + 1 and the total.
  static std::string Format(int lastUnlockedIndex, int total);

  void OnFirstFrame() override;
  void UpdateProgress();
  void OnReachStage(StageDataS* stage);

  static void Reflect(engine::TypeBuilder<StageProgressUIS>& t) {
    t.Field("percentText", &StageProgressUIS::percentText)
        .Field("progressFill", &StageProgressUIS::progressFill);
  }
};
