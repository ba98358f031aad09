/*
 * Lets the player enter a name and stores it. Open fills the field with the stored name or a
 * proposal, and ClickConfirm cleans what was typed, writes any correction back to the field, then
 * saves and closes if something is left.
 */
#include "game/gui/name_gui.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/datas/data_manager_s.h"
#include "kodo/settings/string_extension.h"

void NameGUI::Reflect(engine::TypeBuilder<NameGUI>& t) {
  t.Base<KodoExtension::GUI::BasePauseGUI>()
      .Field("nameField", &NameGUI::nameField)
      .Field("confirmButton", &NameGUI::confirmButton)
      .Field("randomButton", &NameGUI::randomButton);
}

// 42 gives "Player00042".
std::string NameGUI::ProposedName(int number) {
  return "Player" + KodoExtension::StringExtension::FillBefore(std::to_string(number), "0", 5);
}

void NameGUI::OnFirstFrame() {
  if (engine::ui::Button* confirm = confirmButton.Get()) {
    confirm->onClick.Subscribe(this, &NameGUI::ClickConfirm);
  } else {
    engine::Log::Error("NameGUI: no confirmButton in the template; the name cannot be confirmed");
  }
}

void NameGUI::Open() {
  // The panel opens before the field is looked up, so a template without one still shows, with an
  // error logged.
  BasePauseGUI::Open();
  engine::ui::InputField* field = nameField.Get();
  if (!field) {
    engine::Log::Error("NameGUI: no nameField in the template");
    return;
  }
  const std::string stored = DataManagerS::UserName();
  field->SetText(stored.empty() ? ProposedName(engine::Random::Range(1, 1000)) : stored);
}

void NameGUI::ClickConfirm() {
  engine::ui::InputField* field = nameField.Get();
  if (!field || field->text.empty()) return;
  const std::string name = DataManagerS::CleanUserName(field->text);
  // A changed name that is not empty is stored and the screen closes in the same click, without
  // asking again.
  if (name != field->text) {
    engine::Log::Warning(
        "NameGUI: the name typed (" + std::to_string(field->text.size()) +
        " bytes) holds characters a name may not have (control, bidirectional or invisible "
        "characters, markup); " +
        (name.empty() ? std::string("nothing is left, so it is refused") : "kept \"" + name + "\""));
    field->SetText(name);  // the player sees what would be kept
  }
  // Comes after the field was rewritten, so a refused name leaves an empty field on the open
  // screen.
  if (name.empty()) return;
  DataManagerS::SetUserName(name);
  Close();
}
