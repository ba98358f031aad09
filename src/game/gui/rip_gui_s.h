#pragma once
// The death screen: replay the stage (after the interstitial gate), skip it or revive in place (each
// for a rewarded ad). An ad that does not finish leaves the screen open as it was.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "kodo/gui/base_pause_gui.h"

class RipGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<engine::ui::Button> replayButton;
  engine::Ref<engine::ui::Button> skipButton;
  engine::Ref<engine::ui::Button> reviveButton;

  using BasePauseGUI::SetUp;
  void SetUp() override;
  /// Revive offered when `canRevive`, otherwise skip; replay always.
  void SetUp(bool canRevive);
  void Replay();
  void Skip();
  void Revive();

  static void Reflect(engine::TypeBuilder<RipGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePauseGUI>()
        .Field("replayButton", &RipGUIS::replayButton)
        .Field("skipButton", &RipGUIS::skipButton)
        .Field("reviveButton", &RipGUIS::reviveButton);
  }

 private:
  static std::string LastStageID();
};
