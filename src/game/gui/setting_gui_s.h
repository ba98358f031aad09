#pragma once
// The settings popup: camera field of view and sensitivity, sound channels and their volumes,
// vibration, and a way to restart the game. Every change is stored and applied at once; there is
// nothing to confirm or cancel. It stops game time while open, as one holder of the shared pause
// count for each opening.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "kodo/gui/base_popup_gui.h"

class SettingGUIS : public KodoExtension::GUI::BasePopupGUI {
 public:
  engine::Ref<engine::ui::Button> restartGameButton;

  void SetUp() override;
  void Open() override;
  void Close() override;
  /// Closes, then asks for confirmation (RestartGameGUIS, which pauses on its own).
  void RestartGame();

  /// Pauses this screen holds: one per Open not yet closed.
  int heldPauses() const { return heldPauses_; }

  static void Reflect(engine::TypeBuilder<SettingGUIS>& t) {
    t.Base<KodoExtension::GUI::BasePopupGUI>().Field("restartGameButton", &SettingGUIS::restartGameButton);
  }

 private:
  int heldPauses_ = 0;
};
