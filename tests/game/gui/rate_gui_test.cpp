// The rating prompt in the game's scene: RateApp opens it, an answer becomes the "rate_app" event.
#include "kodo/gui/rate_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/app_manager_s.h"
#include "game/managers/play_scene.h"
#include "kodo/core/game_extensions.h"
#include "kodo/gui/gui_controller.h"

namespace {

using KodoExtension::GameExtensions;
using KodoExtension::GUI::RateGUI;

// Replaces the URL opener with one that records the address and reports success, so answering the
// prompt opens nothing outside the test.
class RateGUIGameTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // The start sequence's manager listens to the prompt and its answers.
    engine::SceneObject::Create("AppManager")->AddComponent<AppManagerS>();
    Frame();
    GameExtensions::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it is removed before the fixture goes away.
    GameExtensions::SetUrlOpener(nullptr);
    PlaySceneTest::TearDown();
  }
  // Collects the "star" values of the "rate_app" events in order. The value must be a string:
  // std::get throws for another type.
  std::vector<std::string> RateStars() const {
    std::vector<std::string> stars;
    for (const auto& e : events)
      if (e.name == "rate_app")
        for (const auto& p : e.params)
          if (p.name == "star") stars.push_back(std::get<std::string>(p.value));
    return stars;
  }
  std::vector<std::string> opened;
};

// Closing without a choice counts as an answer and logs "0". Star index 4 is the fifth, so it logs
// "5".
TEST_F(RateGUIGameTest, RateAppOpensThePromptAndEachAnswerIsLogged) {
  GameExtensions::RateApp();
  auto* gui = KodoExtension::GUI::GUIController::Ins()->GetGUI<RateGUI>();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->sceneObject().activeSelf());
  ASSERT_EQ(gui->stars.size(), 5u);
  Frame();
  gui->closeButton->onClick.Invoke();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(gui->sceneObject().activeSelf());

  gui->Open();
  Frame();
  gui->stars[4]->getButton->onClick.Invoke();
  // The half-second delay, then the hide animation.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(RateStars(), (std::vector<std::string>{"0", "5"}));
  // One address for both answers together: closing and rating must not each open one.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(gui->sceneObject().activeSelf());
}

}  // namespace
