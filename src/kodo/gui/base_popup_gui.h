#pragma once
// A screen counted among the open popups (OpeningCount) and closed by its own close buttons.
#include "kodo/gui/base_gui.h"

namespace KodoExtension::GUI {

class BasePopupGUI : public BaseGUI {
 public:
  /// Popups opened and not yet closed (process-wide). Opening twice counts twice; a close that a
  /// re-open cancels does not count down.
  static inline int OpeningCount = 0;
  static bool HasOpeningPopup() { return OpeningCount > 0; }

  void SetUp() override;
  void Open() override;
  void OnClosed() override;

  static void Reflect(engine::TypeBuilder<BasePopupGUI>& t) { t.Base<BaseGUI>(); }
};

}  // namespace KodoExtension::GUI
