#include "open_screen.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kodo/gui/gui_controller.h"

namespace {

// The play screen is up once the start screens (loading, naming) have closed.
bool InPlay() {
  auto* gui = KodoExtension::GUI::GUIController::Ins();
  if (!gui || engine::Time::timeScale() <= 0) return false;
  for (const auto& [screenName, screen] : gui->instantiatedGUIs) {
    if (screenName == "PlayGUIS") return screen && screen->sceneObject().activeInHierarchy();
  }
  return false;
}

}  // namespace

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
