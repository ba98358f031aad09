/*
 * Reports fields a HUD template left unset, naming the template so the log line leads to the asset
 * to correct.
 */
#include "game/gui/play/hud_field.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kodo/gui/base_gui.h"
#include "kodo/gui/gui_controller.h"

namespace PlayHud {

// Climbs from the component's own object, so the nearest enclosing screen wins. Without a
// controller the prefix falls back to "GUI/".
std::string TemplateOf(const engine::Component& c) {
  for (engine::Transform* t = &c.transform(); t; t = t->parent()) {
    if (auto* gui = t->GetComponent<KodoExtension::GUI::BaseGUI>()) {
      auto* controller = KodoExtension::GUI::GUIController::Ins();
      return (controller ? controller->resourcePath : std::string("GUI/")) + gui->GuiName();
    }
  }
  return c.sceneObject().name();
}

// Logs on each failing call, so it suits one-time setup better than per-frame code.
bool Require(const engine::Component& c, bool present, std::string_view type, std::string_view field) {
  if (present) return true;
  engine::Log::Error(TemplateOf(c) + ": " + std::string(type) + " on \"" + c.sceneObject().name() +
                     "\" has no " + std::string(field));
  return false;
}

}  // namespace PlayHud
