/*
 * Steps the start-up loading screen through its timed fill and checks when it counts as loaded and
 * when it closes. A subclass turns the ad step into a switch, and a wait function reports whether
 * the game is ready. The end of the ad step shortens the remaining fill, a full bar ends the load,
 * and closing also needs the game to be ready.
 */
#include "api/gui/loading_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/install.h"
#include "kodo/animation/gui_anim.h"

namespace {

// The ad step and the game's readiness are switches the test flips. With no ad manager in the
// scene the long fill lasts the default MaxTimeLoadAOAInStart (10) + 1 seconds.
class ControlledLoadingGUI : public API::LoadingGUI {
 public:
  bool adStepDone = false;

 protected:
  bool EndConditionHolds() const override { return adStepDone; }
};

// A power of two is exact in binary, so adding it up hundreds of times brings no drift into
// elapsed.
constexpr float kStep = 1.0f / 64.0f;

class LoadingGUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::Install();
    engine::Log::SetStderr(false);
    // Attached before Open, so that the line announcing the fill time is captured.
    sink =
        engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::SceneObject* root = engine::SceneObject::Create("LoadingGUI");
    root->AddComponent<KodoExtension::Animation::GUIAnim>();
    bar = engine::SceneObject::Create("Bar", root)->AddComponent<engine::ui::Image>();
    bar->imageType = engine::ui::ImageType::Filled;
    gui = root->AddComponent<ControlledLoadingGUI>();
    gui->loadImage = bar;
    gui->Open();
    gui->SetWait([this] { return ready; });
    gui->CloseCallback = [this] { ++closes; };
  }
  void TearDown() override {
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
  }

  /// Runs until `seconds` after opening.
  void RunTo(double seconds) {
    // The half step makes the loop stop at the frame nearest to the wanted time: 3.5 s is 224
    // frames, and 3.9 s ends after 250, at about 3.906 s. Times count from opening, so successive
    // calls continue.
    while (elapsed + kStep / 2 < seconds) {
      rt.Frame(kStep);
      elapsed += kStep;
    }
  }
  bool Closed() const { return closes > 0 && !gui->sceneObject().activeSelf(); }

  engine::Runtime rt;
  ControlledLoadingGUI* gui = nullptr;
  engine::ui::Image* bar = nullptr;
  bool ready = true;
  int closes = 0;
  double elapsed = 0;
  std::vector<std::string> lines;
  int sink = 0;
};

TEST_F(LoadingGUITest, AdStepAtThreeSecondsFillsTheRestInOneSecondThenCloses) {
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Load in 11s."), lines.end());
  RunTo(3);
  EXPECT_NEAR(bar->fillAmount, 3.0f / 11.0f, 0.01f);
  gui->adStepDone = true;
  RunTo(3.5);
  // A second of fast fill starts from 3/11, so half a second later half of the missing 8/11 is
  // added: about 0.27 + 0.36 = 0.64.
  EXPECT_NEAR(bar->fillAmount, 3.0f / 11.0f + (8.0f / 11.0f) * 0.5f, 0.03f)
      << "the rest fills linearly in 1 s";
  EXPECT_FALSE(gui->loadEnded);
  RunTo(3.9);
  EXPECT_FALSE(Closed());
  RunTo(4.1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_TRUE(gui->loadEnded);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(closes, 1);
}

TEST_F(LoadingGUITest, AdStepThatNeverEndsStillClosesWhenTheLongFillCompletes) {
  // The ad step stays unfinished, so the fill has to run its full 11 s; the two checks lie 0.1 s
  // either side of that.
  RunTo(10.9);
  EXPECT_FALSE(gui->loadEnded);
  EXPECT_NEAR(bar->fillAmount, 10.9f / 11.0f, 0.01f);
  RunTo(11.1);
  EXPECT_TRUE(Closed());
}

TEST_F(LoadingGUITest, FullBarWaitsForTheGameToBeReady) {
  ready = false;
  gui->adStepDone = true;
  RunTo(3);
  // The load has ended but the screen stays, which shows that loadEnded and closing are separate
  // steps.
  EXPECT_TRUE(gui->loadEnded);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_FALSE(Closed()) << "the stage manager is not initialised yet";
  ready = true;
  RunTo(3.1);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(closes, 1);
}

}  // namespace
