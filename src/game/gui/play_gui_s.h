#pragma once
// The play screen. Its buttons and HUD come with the game screens.
#include "kodo/gui/base_gui.h"

class PlayGUIS : public KodoExtension::GUI::BaseGUI {
 public:
  static void Reflect(engine::TypeBuilder<PlayGUIS>& t) { t.Base<KodoExtension::GUI::BaseGUI>(); }
};
