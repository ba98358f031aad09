#pragma once
// Asks for the player's name: proposes "Player" + a random 1..999 padded to five digits when none is
// stored, otherwise shows the stored one. Confirm stores the name cleaned by DataManagerS::CleanUserName
// and closes; a name that is empty, or becomes empty once cleaned, is refused and the screen stays open. Time
// stands still while it is open.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"  // input_field.h declares Text only; its Ref field needs the whole class
#include "kodo/gui/base_pause_gui.h"

class NameGUI : public KodoExtension::GUI::BasePauseGUI {
 public:
  engine::Ref<engine::ui::InputField> nameField;
  engine::Ref<engine::ui::Button> confirmButton;
  /// Has no behaviour.
  engine::Ref<engine::ui::Button> randomButton;

  /// "Player" followed by `number` padded with "0" to five digits.
  static std::string ProposedName(int number);

  void OnFirstFrame() override;
  void Open() override;
  void ClickConfirm();

  static void Reflect(engine::TypeBuilder<NameGUI>& t);
};
