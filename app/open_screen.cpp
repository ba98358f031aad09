/*
 * Waits, tick by tick, until InPlay() holds, then tries once to open the requested screen, logs
 * the result and stops ticking.
 */
#include "open_screen.h"

#include "engine/core/log.h"
#include "in_play.h"
#include "kodo/gui/gui_controller.h"

void OpenScreen::FrameTick() {
  if (done_ || !InPlay()) return;
  done_ = true;
  SetTicking(false);
  if (KodoExtension::GUI::GUIController::Ins()->Open(screen)) {
    engine::Log::Info("--open: opened " + screen);
  } else {
    engine::Log::Error("--open: there is no screen \"" + screen + "\" (a class name such as ShopGUIS)");
  }
}
