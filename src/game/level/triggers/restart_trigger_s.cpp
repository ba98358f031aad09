#include "game/level/triggers/restart_trigger_s.h"

#include "game/gui/restart_game_gui_s.h"
#include "kodo/gui/gui_controller.h"

// A missing screen template is logged by the controller.
void RestartTriggerS::OnPlayerEnter(PlayerS&) {
  KodoExtension::GUI::GUIController::Ins()->Open<RestartGameGUIS>();
}
