#include "kodo/gui/base_popup_gui.h"

namespace KodoExtension::GUI {

void BasePopupGUI::SetUp() { BaseGUI::SetUp(); }

void BasePopupGUI::Open() {
  BaseGUI::Open();
  ++OpeningCount;
}

void BasePopupGUI::OnClosed() {
  BaseGUI::OnClosed();
  --OpeningCount;
}

}  // namespace KodoExtension::GUI
