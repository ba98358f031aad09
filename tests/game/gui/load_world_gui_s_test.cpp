/*
 * Checks the world loading screen's percentage text and the motion of its bar. Progress arrives
 * through the stage manager's static event: the text takes the new value at once, while the bar
 * moves toward it over later frames and stands still when game time is stopped.
 */
#include "game/gui/load_world_gui_s.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/install.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/gui/gui_controller.h"

namespace {

TEST(LoadWorldGUISTest, PercentRoundsHalvesToEven) {
  // The halves are exact in binary, so they are real ties: 12.5 and 62.5 go down to the even
  // number, 37.5 and 87.5 go up to it.
  const struct {
    float progress;
    const char* text;
  } cases[] = {{0, "加载中: 0%"},       {0.125f, "加载中: 12%"}, {0.375f, "加载中: 38%"},
               {0.625f, "加载中: 62%"}, {0.875f, "加载中: 88%"}, {1, "加载中: 100%"}};
  for (const auto& c : cases) EXPECT_EQ(LoadWorldGUIS::PercentText(c.progress), c.text) << c.progress;
}

// The authored screen: the text follows the reported progress at once, the bar eases after it on game time.
TEST(LoadWorldGUISTest, BarEasesTowardTheReportedProgressOnGameTime) {
  Game::Install();
  engine::Runtime rt;
  LoadWorldGUIS* gui = KodoExtension::GUI::GUIController::Ins()->Open<LoadWorldGUIS>();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->loadingPercent && gui->progressImage);
  EXPECT_EQ(gui->loadingPercent->text, "加载中: 0%");
  rt.Frame(1.0f / 60);  // its first frame subscribes it
  StageManagerS::OnUpdateLoadingProgress.Invoke(0.5f);
  EXPECT_EQ(gui->loadingPercent->text, "加载中: 50%");
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(gui->progressImage->fillAmount, 0) << "stopped time holds the bar";
  engine::Time::SetTimeScale(1);
  float last = 0;
  // The bar must rise on each of these 30 frames and still be short of 0.5 after them, which rules
  // out a jump to the target.
  for (int i = 0; i < 30; ++i) {
    rt.Frame(1.0f / 60);
    EXPECT_GT(gui->progressImage->fillAmount, last);
    last = gui->progressImage->fillAmount;
  }
  EXPECT_LT(last, 0.5f);
  for (int i = 0; i < 300; ++i) rt.Frame(1.0f / 60);
  EXPECT_NEAR(gui->progressImage->fillAmount, 0.5f, 1e-3f);
}

}  // namespace
