#pragma once
// The play screen is up once the start screens (loading, naming) have closed.
#include "engine/core/time.h"
#include "kodo/gui/gui_controller.h"

inline bool InPlay() {
  auto* gui = KodoExtension::GUI::GUIController::Ins();
  if (!gui || engine::Time::timeScale() <= 0) return false;
  for (const auto& [screenName, screen] : gui->instantiatedGUIs) {
    if (screenName == "PlayGUIS") return screen && screen->sceneObject().activeInHierarchy();
  }
  return false;
}
