/*
 * Gives screen tests a temporary asset root, four registered screen types and a runtime they step
 * by hand. A test writes a template with WriteScreen, fetches the screen through Controller, then
 * advances time with Run and reads the hook counters. The resource root, the stderr switch and the
 * popup count are shared by the whole process, so the fixture sets them for each test. The
 * template must be written before the screen is first requested.
 */
#pragma once
// Screens of every kind, their templates written into a temporary asset folder, and a runtime
// stepped in exact binary fractions of a second.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/store/temp_dir.h"
#include "kodo/core/kodo_e_manager.h"
#include "kodo/gui/base_pause_gui.h"
#include "kodo/gui/gui_controller.h"
#include "kodo/install.h"

namespace screen_test {

inline constexpr float kStep = 1.0f / 64.0f;

/// Counts its hooks.
template <class Base>
class Recording : public Base {
 public:
  // Each counter rises after the base hook has returned, so a raised count means the base's work
  // is done.
  int setUps = 0, opened = 0, closed = 0;
  void SetUp() override {
    Base::SetUp();
    ++setUps;
  }
  void OnOpened() override {
    Base::OnOpened();
    ++opened;
  }
  void OnClosed() override {
    Base::OnClosed();
    ++closed;
  }
};

class PlainTestGUI : public Recording<KodoExtension::GUI::BaseGUI> {};
class PopupTestGUI : public Recording<KodoExtension::GUI::BasePopupGUI> {};
class PauseTestGUI : public Recording<KodoExtension::GUI::BasePauseGUI> {};
class OtherPauseTestGUI : public Recording<KodoExtension::GUI::BasePauseGUI> {};

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() {
    engine::Log::SetStderr(false);
    KodoExtension::Install();
    engine::TypeRegistry::RegisterComponent<PlainTestGUI>("PlainTestGUI");
    engine::TypeRegistry::RegisterComponent<PopupTestGUI>("PopupTestGUI");
    engine::TypeRegistry::RegisterComponent<PauseTestGUI>("PauseTestGUI");
    engine::TypeRegistry::RegisterComponent<OtherPauseTestGUI>("OtherPauseTestGUI");
    // Must be read before SetRoot replaces it, since the destructor puts it back.
    previousRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(assets_.path());
    std::filesystem::create_directories(assets_ / "GUI");
    // The count is static, so a popup left open by an earlier test would otherwise carry over.
    KodoExtension::GUI::BasePopupGUI::OpeningCount = 0;
  }
  ~ScreenFixture() override {
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetStderr(true);
  }

  /// A screen template named `name` with a `type` root, a GUIAnim and (when `seconds` > 0) one child
  /// that scales from 0 to 1 in `seconds`.
  void WriteScreen(const std::string& name, const std::string& type, float seconds = 0.5f,
                   const std::string& animFields = "") {
    // Stays empty when seconds is 0 or less, which gives a screen with nothing to animate.
    // animFields is pasted straight after the GUIAnim type, so a non-empty value has to begin with
    // a comma.
    std::string children;
    if (seconds > 0) {
      const std::string t = std::to_string(seconds);
      children = R"(, "children": [{"name": "Panel", "components": [{"type": "GraphicScale",
          "visibleConfigs": {"Scale": [1, 1, 1], "TimeDo": )" +
                 t + R"(},
          "hiddenConfigs": {"Scale": [0, 0, 0], "TimeDo": )" +
                 t + "}}]}]";
    }
    std::ofstream(assets_ / ("GUI/" + name + ".json"))
        << R"({"name": ")" << name << R"(", "components": [{"type": ")" << type << R"("}, {"type": "GUIAnim")"
        << animFields << "}]" << children << "}";
  }

  void Run(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s is 32 steps of 1/64 s.
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) rt.Frame(kStep);
  }

  static KodoExtension::GUI::GUIController& Controller() { return *KodoExtension::GUI::GUIController::Ins(); }
  static int NumPaused() { return KodoExtension::KodoEManager::Ins()->numPaused; }

  // Declared before the runtime, so the folder is removed only after the runtime is gone.
  testing_support::TempDir assets_;
  std::string previousRoot_;
  engine::Runtime rt;
};

}  // namespace screen_test
