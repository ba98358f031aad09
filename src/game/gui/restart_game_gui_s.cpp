/*
 * Connects the confirm button after the base setup; a tap closes the popup first and then hands
 * the restart to PlayMoves.
 */
#include "game/gui/restart_game_gui_s.h"

#include "game/flow/play_moves.h"

void RestartGameGUIS::SetUp() {
  BasePauseGUI::SetUp();
  if (engine::ui::Button* b = restartGameButton.Get())
    b->onClick.Subscribe(this, &RestartGameGUIS::RestartGame);
}

void RestartGameGUIS::RestartGame() {
  Close();
  PlayMoves::RestartGame();
}
