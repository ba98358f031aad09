#pragma once
// The coin bar screen, opened once loading completes and never closed. The coin bar itself comes with
// the game screens.
#include "kodo/gui/base_gui.h"

class CurrencyGUIS : public KodoExtension::GUI::BaseGUI {
 public:
  static void Reflect(engine::TypeBuilder<CurrencyGUIS>& t) { t.Base<KodoExtension::GUI::BaseGUI>(); }
};
