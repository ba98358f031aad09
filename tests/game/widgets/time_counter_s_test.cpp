/*
 * Tests a countdown that shows whole seconds and a progress bar, changes colour near the end and
 * calls back once when done. A fixture builds the counter with its label and bar on an inactive
 * object and steps a runtime by fixed frames. The tests start CountDown, let time run and read the
 * widgets, covering time scale, stopping and restarting.
 */
#include "game/widgets/time_counter_s.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace {

using engine::Color;
using engine::SceneObject;

// 1/64 is exact in binary, so these frames add up without rounding error: 1.5 s is 96 frames.
constexpr float kStep = 1.0f / 64.0f;
const Color kWarning{1, 0.5f, 0, 1};

class TimeCounterTest : public ::testing::Test {
 protected:
  TimeCounterTest() {
    engine::Log::SetStderr(false);
    counter = root->AddComponent<TimeCounterS>();
    label = SceneObject::Create("Label", root)->AddComponent<engine::ui::Text>();
    bar = SceneObject::Create("Bar", root)->AddComponent<engine::ui::Image>();
    counter->text = label;
    counter->progressImage = bar;
    counter->warningColor = kWarning;
    root->SetActive(false);
  }
  ~TimeCounterTest() override { engine::Log::SetStderr(true); }
  void Run(double seconds) {
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) rt.Frame(kStep);
  }

  // Must come before root, whose initialiser creates an object in this runtime.
  engine::Runtime rt;
  SceneObject* root = SceneObject::Create("Counter");
  TimeCounterS* counter = nullptr;
  engine::ui::Text* label = nullptr;
  engine::ui::Image* bar = nullptr;
  int finished = 0;
};

TEST_F(TimeCounterTest, CountsDownInWholeSecondsTurningToTheWarningColour) {
  counter->CountDown(5, [this] { ++finished; });
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(label->text, "5");
  EXPECT_EQ(bar->fillAmount, 1);
  Run(1.5);
  // 3.5 s left rounds up to 4, and the bar holds 3.5 / 5 = 0.7.
  EXPECT_EQ(label->text, "4");
  EXPECT_EQ(label->color, Color::White());
  EXPECT_NEAR(bar->fillAmount, 0.7f, 0.01f);
  Run(0.375);  // 3.125 left: above 3, still white
  EXPECT_EQ(label->text, "4");
  EXPECT_EQ(label->color, Color::White());
  Run(0.25);  // 2.875 left
  EXPECT_EQ(label->text, "3");
  EXPECT_EQ(label->color, kWarning);
  Run(2.5);  // 0.375 left
  EXPECT_EQ(label->text, "1");
  EXPECT_NEAR(bar->fillAmount, 0.075f, 0.01f);
  EXPECT_EQ(finished, 0);
  // One frame beyond the full 5 s, so the end is surely passed.
  Run(0.375 + kStep);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(bar->fillAmount, 0);
  EXPECT_FALSE(root->activeSelf());
  Run(1);
  EXPECT_EQ(finished, 1);
}

TEST_F(TimeCounterTest, RunsOnGameTime) {
  counter->CountDown(2, [this] { ++finished; });
  engine::Time::SetTimeScale(0);
  Run(5);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(label->text, "2");
  engine::Time::SetTimeScale(2);
  // At scale 2, one real second covers the 2 s of game time.
  Run(1 + kStep);
  EXPECT_EQ(finished, 1);
}

TEST_F(TimeCounterTest, StopAndRestartDropThePendingFinish) {
  int first = 0;
  counter->CountDown(2, [&] { ++first; });
  Run(1);
  counter->StopCountDown();
  EXPECT_FALSE(root->activeSelf());
  Run(3);
  EXPECT_EQ(first, 0);

  counter->CountDown(2, [&] { ++first; });
  Run(1);
  // The replaced callback is dropped, so first must stay 0.
  counter->CountDown(1, [this] { ++finished; });  // replaces the running one
  EXPECT_EQ(label->text, "1");
  EXPECT_EQ(bar->fillAmount, 1);
  Run(1 + kStep);
  EXPECT_EQ(finished, 1);
  Run(2);
  EXPECT_EQ(first, 0);
}

}  // namespace
