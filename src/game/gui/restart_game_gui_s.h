#pragma once
// The restart confirmation: its button restarts the game from the first stages; its close buttons
// dismiss it and nothing else happens.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "kodo/gui/base_pause_gui.h"

class RestartGameGUIS : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<engine::ui::Button> restartGameButton;

  void SetUp() override;
  /// Closes, then returns every stage to its default lock state.
  void RestartGame();

  static void Reflect(engine::TypeBuilder<RestartGameGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePauseGUI>().Field("restartGameButton",
                                                     &RestartGameGUIS::restartGameButton);
  }
};
