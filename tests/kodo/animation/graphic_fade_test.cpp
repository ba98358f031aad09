/*
 * Tests fades, scales and moves that run on real time, alone or under a GUIAnim that drives them
 * together. A fixture puts a UI group and a half-second fade on one screen object; the tests start
 * an animation with a counting callback, step frames and compare values on the way and at the end.
 * GUIAnim is added after the animations it is to drive, since it collects them when created.
 */
#include "kodo/animation/graphic_fade.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "kodo/animation/graphic_move.h"
#include "kodo/animation/graphic_scale.h"
#include "kodo/animation/gui_anim.h"

namespace {

using engine::SceneObject;
using engine::ui::UIGroup;
using KodoExtension::Animation::GraphicFade;
using KodoExtension::Animation::GraphicMove;
using KodoExtension::Animation::GraphicScale;
using KodoExtension::Animation::GraphicState;
using KodoExtension::Animation::GUIAnim;

class GraphicFadeTest : public anim_test::AnimFixture {
 protected:
  GraphicFadeTest() {
    group = screen->AddComponent<UIGroup>();
    fade = screen->AddComponent<GraphicFade>();
    fade->visibleConfigs.Alpha = 1;
    fade->visibleConfigs.TimeDo = 0.5f;
    fade->hiddenConfigs.Alpha = 0;
    fade->hiddenConfigs.TimeDo = 0.5f;
  }

  SceneObject* screen = SceneObject::Create("Screen");
  UIGroup* group = nullptr;
  GraphicFade* fade = nullptr;
  int finished = 0;
  GUIAnim::Callback Count() {
    return [this] { ++finished; };
  }
};

TEST_F(GraphicFadeTest, FadeFinishesAfterItsTimeOfRealTimeWhilePaused) {
  GUIAnim* anim = screen->AddComponent<GUIAnim>();
  engine::Time::SetTimeScale(0);
  anim->PlayAnim(GraphicState::Visible, Count());
  EXPECT_EQ(group->alpha, 0);  // starts from the hidden end
  Run(0.25);
  EXPECT_GT(group->alpha, 0.05f);
  EXPECT_LT(group->alpha, 0.95f);
  // 0.4375 s of 0.5 have passed, 28 of 32 frames, so the callback must still be waiting; four more
  // frames and one spare finish it.
  Run(0.1875);
  EXPECT_EQ(finished, 0);
  Run(0.0625 + anim_test::kStep);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(group->alpha, 1);

  anim->PlayAnim(GraphicState::Hidden, Count());
  EXPECT_EQ(group->alpha, 1);
  Run(0.5 + anim_test::kStep);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(GraphicFadeTest, ScreenWaitsForTheFadeButNotForAnUnwaitedScale) {
  SceneObject* panel = SceneObject::Create("Panel", screen);
  auto* scale = panel->AddComponent<GraphicScale>();
  scale->visibleConfigs.Scale = {1, 1, 1};
  scale->visibleConfigs.TimeDo = 2;
  scale->hiddenConfigs.Scale = {0, 0, 0};
  // The 2 s scale is left out of the wait, so the screen finishes with the 0.5 s fade while the
  // panel is still below 0.9.
  scale->mustWait = false;
  GUIAnim* anim = screen->AddComponent<GUIAnim>();
  anim->PlayAnim(GraphicState::Visible, Count());
  Run(0.4375);
  EXPECT_EQ(finished, 0);
  Run(0.0625 + anim_test::kStep);
  EXPECT_EQ(finished, 1);
  EXPECT_LT(scale->transform().localScale().x, 0.9f);
  Run(2);
  EXPECT_EQ(finished, 1);
  anim_test::ExpectNear(scale->transform().localScale(), {1, 1, 1});
}

TEST_F(GraphicFadeTest, KillStopsTheFadeWithoutFinishing) {
  fade->PlayAnimation(GraphicState::Visible, Count());
  Run(0.25);
  const float midway = group->alpha;
  // Killing leaves alpha where it was: neither a jump to an end nor a callback follows.
  fade->KillAnimation();
  Run(1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(group->alpha, midway);
}

TEST_F(GraphicFadeTest, MoveWaitsOutItsDelayThenMovesOnRealTime) {
  SceneObject* panel = SceneObject::Create("Panel", screen);
  auto* move = panel->AddComponent<GraphicMove>();
  move->delayPlay = 0.25f;
  move->visibleConfigs.AnchorPosition = {0, 0};
  move->visibleConfigs.TimeDo = 0.5f;
  move->hiddenConfigs.AnchorPosition = {0, -400};
  engine::Time::SetTimeScale(0);
  move->PlayAnimation(GraphicState::Visible, Count());
  // The start position is applied at once, before the delay has run.
  EXPECT_EQ(move->target->anchoredPosition.y, -400);
  Run(0.25);
  EXPECT_EQ(move->target->anchoredPosition.y, -400);  // still in its delay
  Run(0.25);
  EXPECT_GT(move->target->anchoredPosition.y, -380);
  EXPECT_LT(move->target->anchoredPosition.y, -20);
  EXPECT_EQ(finished, 0);
  // 0.25 s of delay plus 0.5 s of movement end at 0.75 s; the extra frame makes sure the end is
  // passed.
  Run(0.25 + anim_test::kStep);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(move->target->anchoredPosition.y, 0);

  move->SetState(GraphicState::Hidden);
  EXPECT_EQ(move->target->anchoredPosition.y, -400);
}

}  // namespace
