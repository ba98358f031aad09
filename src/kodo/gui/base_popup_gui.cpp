/*
 * Wires the authored close buttons and keeps the shared popup count, which rises in Open but falls
 * only in OnClosed, so a popup still playing its hide animation counts as open.
 */
#include "kodo/gui/base_popup_gui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace KodoExtension::GUI {

void BasePopupGUI::SetUp() {
  BaseGUI::SetUp();
  for (std::size_t i = 0; i < closeButtons.size(); ++i) {
    engine::ui::Button* button = closeButtons[i].Get();
    if (!button) {
      engine::Log::Error("[GuiController] " + GuiName() + " (object \"" + sceneObject().name() +
                         "\"): closeButtons[" + std::to_string(i) + "] is not a Button; skipped");
      continue;
    }
    // Bound to this screen's lifetime, so a destroyed screen is never called.
    button->onClick.Subscribe(static_cast<const engine::Object*>(this), [this] { Close(); });
  }
}

void BasePopupGUI::Open() {
  BaseGUI::Open();
  // Without an animation OnOpened has already run by now and saw the count without this popup.
  ++OpeningCount;
}

void BasePopupGUI::OnClosed() {
  BaseGUI::OnClosed();
  --OpeningCount;
}

}  // namespace KodoExtension::GUI
