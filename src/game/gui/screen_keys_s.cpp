/*
 * Opens and closes screens from the keyboard and the gamepad. Each frame FrameTick looks for
 * bindings pressed in that frame and sends their screen name through Press to Toggle, which asks
 * the GUI controller for the screen.
 */
#include "game/gui/screen_keys_s.h"

#include "kodo/gui/gui_controller.h"

std::vector<ScreenKeysS::Binding> ScreenKeysS::DefaultBindings() {
  return {
      {engine::Key::Escape, "SettingGUIS"}, {engine::Key::P, "ShopGUIS"}, {engine::Key::O, "SettingGUIS"}};
}

std::vector<ScreenKeysS::PadBinding> ScreenKeysS::DefaultPadBindings() {
  return {{engine::GamepadButton::Start, "SettingGUIS"}};
}

bool ScreenKeysS::Toggle(const std::string& screen) {
  KodoExtension::GUI::GUIController* gui = KodoExtension::GUI::GUIController::Ins();
  // Made closed when it never was: a screen just copied from its template is active until opened.
  if (!gui || !gui->Prepare(screen)) return false;
  KodoExtension::GUI::BaseGUI* s = gui->GetGUI(screen);
  if (!s) return false;
  // The object's own active flag decides, so a screen opened by a button is closed by its key as
  // well.
  if (s->sceneObject().activeSelf()) {
    s->Close();
  } else {
    s->Open();
  }
  return true;
}

// The error is keyed by screen name, so Escape, O and Start share one entry for SettingGUIS.
void ScreenKeysS::Press(const std::string& screen) {
  if (!Toggle(screen))
    told_.Error(screen, [&] { return "ScreenKeysS: the screen " + screen + " for its key is not there"; });
}

void ScreenKeysS::FrameTick() {
  for (const Binding& b : bindings)
    if (engine::Keyboard::GetKeyDown(b.key)) Press(b.screen);
  // Ends the method when no gamepad is connected, so keyboard work has to stay above this line.
  if (!engine::Gamepad::present()) return;
  for (const PadBinding& b : padBindings)
    if (engine::Gamepad::GetButtonDown(b.button)) Press(b.screen);
}
