#include "game/gui/screen_keys_s.h"

#include "kodo/gui/gui_controller.h"

std::vector<ScreenKeysS::Binding> ScreenKeysS::DefaultBindings() {
  return {{engine::Key::P, "ShopGUIS"}, {engine::Key::O, "SettingGUIS"}};
}

bool ScreenKeysS::Toggle(const std::string& screen) {
  KodoExtension::GUI::GUIController* gui = KodoExtension::GUI::GUIController::Ins();
  // Made closed when it never was: a screen just copied from its template is active until opened.
  if (!gui || !gui->Prepare(screen)) return false;
  KodoExtension::GUI::BaseGUI* s = gui->GetGUI(screen);
  if (!s) return false;
  if (s->sceneObject().activeSelf()) {
    s->Close();
  } else {
    s->Open();
  }
  return true;
}

void ScreenKeysS::FrameTick() {
  for (const Binding& b : bindings) {
    if (!engine::Keyboard::GetKeyDown(b.key)) continue;
    if (!Toggle(b.screen))
      told_.Error(b.screen,
                  [&] { return "ScreenKeysS: the screen " + b.screen + " for its key is not there"; });
  }
}
