#pragma once
// A popup that stops game time while it is open. It holds one unit of KodoEManager's pause count
// from Open to Close; time resumes at the Close of the last holder, before its hide animation ends.
#include "kodo/gui/base_popup_gui.h"

namespace KodoExtension::GUI {

class BasePauseGUI : public BasePopupGUI {
 public:
  /// This screen holds one unit of the pause count.
  bool isPaused = false;

  void Open() override;
  void Close() override;

  static void Reflect(engine::TypeBuilder<BasePauseGUI>& t) { t.Base<BasePopupGUI>(); }
};

}  // namespace KodoExtension::GUI
