#include "game/gui/setting_gui_s.h"

#include "game/gui/restart_game_gui_s.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/gui/gui_controller.h"

void SettingGUIS::SetUp() {
  BasePopupGUI::SetUp();
  if (engine::ui::Button* b = restartGameButton.Get()) b->onClick.Subscribe(this, &SettingGUIS::RestartGame);
}

void SettingGUIS::Open() {
  BasePopupGUI::Open();
  ++heldPauses_;
  KodoExtension::KodoEManager::Pause();
}

void SettingGUIS::Close() {
  BaseGUI::Close();
  // A second close (a close button tapped during the hide animation) must not release a pause
  // some other popup holds.
  if (heldPauses_ <= 0) return;
  --heldPauses_;
  KodoExtension::KodoEManager::UnPause();
}

void SettingGUIS::RestartGame() {
  Close();
  KodoExtension::GUI::GUIController::Ins()->Open<RestartGameGUIS>();
}
