#pragma once
// The stage selector of development builds: step to the next or previous stage over all worlds
// (wrapping) or type a 0-based index and go (clamped). Hidden unless the ad manager is in its
// development mode.
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

class StageDataS;

class CheatingGroupS : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> nextButton;
  engine::Ref<engine::ui::Button> prevButton;
  engine::Ref<engine::ui::Button> goButton;
  engine::Ref<engine::ui::InputField> levelInput;
  /// 0-based over all worlds.
  int stageIndex = 0;

  /// Total stages - 1 (0 before the catalogues load).
  int lastStageIndex() const;
  StageDataS* StageData() const;

  void OnFirstFrame() override;
  void Next();
  void Prev();
  /// Nothing when the input is empty or not a whole number; the input keeps what was typed.
  void Go();

  static void Reflect(engine::TypeBuilder<CheatingGroupS>& t) {
    t.Field("nextButton", &CheatingGroupS::nextButton)
        .Field("prevButton", &CheatingGroupS::prevButton)
        .Field("goButton", &CheatingGroupS::goButton)
        .Field("levelInput", &CheatingGroupS::levelInput)
        .Field("stageIndex", &CheatingGroupS::stageIndex);
  }

 private:
  void ShowIndex();
  void GoToSelected();
};
