/*
 * Runs the full play scene frame by frame and checks how the gameplay manager steers game time and
 * the view. Play time is compared with the real time fed into the frames, under slow motion and
 * with time stopped. The development keys are pressed through the simulated keyboard and judged by
 * the time scale they leave. Handlers on the static events capture local variables, so each test
 * that subscribes also unsubscribes at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "play_scene.h"

namespace {

using engine::Key;
using engine::Keyboard;

class GameplayManagerTest : public PlaySceneTest {};

TEST_F(GameplayManagerTest, SlowMotionHalvesPlayTimeGrowthAtSpeedHalf) {
  gameplay->Configs()->SlomoSpeed = 0.5f;
  std::vector<bool> announced;
  auto token = GameplayManagerS::UpdateSlomotion.Subscribe([&](bool on) { announced.push_back(on); });
  float reported = -1;
  auto clock = GameplayManagerS::OnUpdatePlayTime.Subscribe([&](float t) { reported = t; });

  // 60 frames of 1/60 s feed in one real second, so the growth equals the time scale: 1 at normal
  // speed and 0.5 in slow motion.
  auto growthOverOneRealSecond = [&] {
    const float before = gameplay->PlayTime();
    for (int i = 0; i < 60; ++i) Frame();
    return gameplay->PlayTime() - before;
  };
  EXPECT_NEAR(growthOverOneRealSecond(), 1.0f, 1e-3f);
  gameplay->SetIsSlowmotion(true);
  EXPECT_TRUE(gameplay->IsSlowmotion());
  EXPECT_NEAR(growthOverOneRealSecond(), 0.5f, 1e-3f);
  gameplay->SetIsSlowmotion(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_NEAR(growthOverOneRealSecond(), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(reported, gameplay->PlayTime());
  // Each switch is announced once, with its new state.
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));

  GameplayManagerS::UpdateSlomotion.Unsubscribe(token);
  GameplayManagerS::OnUpdatePlayTime.Unsubscribe(clock);
}

TEST_F(GameplayManagerTest, PlayTimeStandsStillWhileTheTimeScaleIsZero) {
  int updates = 0;
  auto clock = GameplayManagerS::OnUpdatePlayTime.Subscribe([&](float) { ++updates; });
  engine::Time::SetTimeScale(0);
  const float before = gameplay->PlayTime();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(gameplay->PlayTime(), before);
  EXPECT_EQ(updates, 30) << "the clock still reports every frame";
  GameplayManagerS::OnUpdatePlayTime.Unsubscribe(clock);
}

TEST_F(GameplayManagerTest, DevelopmentKeysSetTheTimeScaleWithTHeld) {
  struct Case {
    const char* what;
    bool present;
    bool holdT;
    std::vector<Key> digits;
    float scale;  // from 0.7
  };
  // clang-format off
  const Case cases[] = {
      {"T+1", true, true, {Key::Alpha1}, 1.0f},
      {"T+2", true, true, {Key::Alpha2}, 0.1f},
      {"T+3", true, true, {Key::Alpha3}, 0.2f},
      {"T+4", true, true, {Key::Alpha4}, 0.3f},
      {"T+5", true, true, {Key::Alpha5}, 2.0f},
      {"T+6", true, true, {Key::Alpha6}, 5.0f},
      {"several digits in one frame: the last in key order wins, not the last pressed", true, true,
       {Key::Alpha5, Key::Alpha2}, 2.0f},
      {"digit without T", true, false, {Key::Alpha5}, 0.7f},
      {"unused digit", true, true, {Key::Alpha9}, 0.7f},
      {"no hardware keyboard", false, true, {Key::Alpha5}, 0.7f},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears keys still held from the previous case, which would otherwise leave T down for the
    // case without it.
    Keyboard::Reset();
    Keyboard::SetPresent(c.present);
    // No key sets 0.7, so a case that should change nothing can be told from one that sets a
    // scale.
    engine::Time::SetTimeScale(0.7f);
    if (c.holdT) Keyboard::Press(Key::T);
    Frame();  // T held from an earlier frame
    // The digits go down within one frame. For 5 and then 2, the 2 sets 0.1 and the 5, later in
    // key order, replaces it with 2.
    for (Key digit : c.digits) Keyboard::Press(digit);
    Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale);
  }
}

TEST_F(GameplayManagerTest, ToggleViewReachesTheCameraController) {
  std::vector<bool> seen;
  auto token = VirtualCameraControllerS::OnToggleView.Subscribe([&](bool third) { seen.push_back(third); });
  EXPECT_TRUE(cameras->IsThirdPerson());
  gameplay->ToggleView(false);
  EXPECT_FALSE(cameras->IsThirdPerson());
  gameplay->ToggleView(true);
  // The event carries the requested view, true for third person, once per call and in order.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  VirtualCameraControllerS::OnToggleView.Unsubscribe(token);
}

}  // namespace
