#pragma once
// Names of some screens, for authoring tools; screens are addressed by class name in code.

namespace KodoExtension::GUI {

struct GUINamesS {
  static constexpr const char* SelectDifficult = "SelectDifficultGUI";
  static constexpr const char* Win = "WinGUI";
  static constexpr const char* Play = "PlayGUI";
  static constexpr const char* Pause = "PauseGUI";
  static constexpr const char* Lose = "LoseGUI";
  static constexpr const char* Revive = "ReviveGUI";
  static constexpr const char* Loading = "LoadingGUI";
};

}  // namespace KodoExtension::GUI
