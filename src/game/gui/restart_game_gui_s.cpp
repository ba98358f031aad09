#include "game/gui/restart_game_gui_s.h"

#include "engine/core/log.h"
#include "game/managers/gameplay_manager_s.h"

void RestartGameGUIS::SetUp() {
  BasePauseGUI::SetUp();
  if (engine::ui::Button* b = restartGameButton.Get())
    b->onClick.Subscribe(this, &RestartGameGUIS::RestartGame);
}

void RestartGameGUIS::RestartGame() {
  Close();
  if (GameplayManagerS* gameplay = GameplayManagerS::Ins()) {
    gameplay->RestartGame();
  } else {
    engine::Log::Error("RestartGameGUIS: no GameplayManagerS; the game was not restarted");
  }
}
