#pragma once
// A screen counted among the open popups (OpeningCount) and closed by its own close buttons.
#include <vector>

#include "engine/ui/button.h"
#include "kodo/gui/base_gui.h"

namespace KodoExtension::GUI {

class BasePopupGUI : public BaseGUI {
 public:
  /// Popups opened and not yet closed (process-wide). Opening twice counts twice; a close that a
  /// re-open cancels does not count down.
  static inline int OpeningCount = 0;
  static bool HasOpeningPopup() { return OpeningCount > 0; }

  /// Each click closes the screen through its own (virtual) Close. Authored on the template.
  std::vector<engine::Ref<engine::ui::Button>> closeButtons;

  void SetUp() override;
  void Open() override;
  void OnClosed() override;

  static void Reflect(engine::TypeBuilder<BasePopupGUI>& t) {
    t.Base<BaseGUI>();
    t.Field("closeButtons", &BasePopupGUI::closeButtons);
  }
};

}  // namespace KodoExtension::GUI
