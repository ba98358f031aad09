/*
 * These tests place one UI animation on a widget, bar or canvas, drive it through the fixture's
 * Run and read the resulting text, colour, position or alpha. Screen size, time scale and keyboard
 * are shared engine state that the tests set themselves. Time scale 0 again tells real-time
 * animations from game-time ones.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/input/keyboard.h"
#include "engine/platform/screen.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "kodo/animation/auto_match_canvas.h"
#include "kodo/animation/bg_loop.h"
#include "kodo/animation/coloring_anim.h"
#include "kodo/animation/image_fill_follow.h"
#include "kodo/animation/loading_text_anim.h"
#include "kodo/animation/toggle_alpha_group.h"

namespace {

using engine::Color;
using engine::SceneObject;
using namespace KodoExtension::Animation;

class UIAnimTest : public anim_test::AnimFixture {
 protected:
  // The screen size is static, so a size set by one test would otherwise carry over into the next.
  ~UIAnimTest() override { engine::Screen::Reset(); }
  SceneObject* object = SceneObject::Create("Widget");
};

TEST_F(UIAnimTest, LoadingTextCountsDotsOnRealTimeAndStartsOver) {
  auto* text = object->AddComponent<engine::ui::Text>();
  auto* anim = object->AddComponent<LoadingTextAnim>();
  engine::Time::SetTimeScale(0);
  Run(anim_test::kStep);  // first frame: it starts by itself
  const char* expected[] = {"加载中", "加载中.", "加载中..", "加载中...", "加载中", "加载中."};
  for (const char* shown : expected) {
    // Each text lasts half a second, so reading a quarter second in keeps the check away from the
    // moment of change. The fifth text proves that the count wraps after three dots.
    Run(0.25);
    EXPECT_EQ(text->text, shown);
    Run(0.25);
  }
  anim->Stop();
  const std::string frozen = text->text;
  Run(2);
  EXPECT_EQ(text->text, frozen);
}

TEST_F(UIAnimTest, ColoringCyclesTheColoursOnGameTimeUntilStopped) {
  auto* image = object->AddComponent<engine::ui::Image>();
  image->color = Color::White();
  auto* anim = object->AddComponent<ColoringAnim>();
  anim->timeDo = 1;
  // The cycle starts from the image's own white, so the first leg is white to red. Green falls
  // from 1 to 0 on it, which makes green the channel to watch halfway.
  anim->colors = {Color::Red(), Color{0, 0, 1, 1}};
  engine::Time::SetTimeScale(0);
  Run(1);
  EXPECT_EQ(image->color, Color::White());  // game time stands still
  engine::Time::SetTimeScale(1);
  Run(0.5);
  EXPECT_GT(image->color.g, 0.2f);  // halfway from white to red
  EXPECT_LT(image->color.g, 0.8f);
  Run(0.5 + anim_test::kStep);
  EXPECT_NEAR(image->color.r, 1, 0.05f);
  EXPECT_NEAR(image->color.b, 0, 0.05f);
  // Each further second completes one leg: red to blue, then blue back to red.
  Run(1);
  EXPECT_NEAR(image->color.b, 1, 0.05f);
  Run(1);
  EXPECT_NEAR(image->color.r, 1, 0.05f);  // and round again
  EXPECT_TRUE(engine::Tweens::IsTweening(anim->TweenId()));

  anim->Stop();
  // Stop must remove the tween registered under this id, not just leave the colour unchanged.
  EXPECT_FALSE(engine::Tweens::IsTweening(anim->TweenId()));
  const Color stopped = image->color;
  Run(2);
  EXPECT_EQ(image->color, stopped);
}

TEST_F(UIAnimTest, CanvasMatchFollowsTheScreenAspect) {
  struct Case {
    int width, height;
    float match;
  };
  // Width over height decides the match: 720/1280 and 1080/1920 are 0.5625 and 1080/2400 is 0.45,
  // all giving 0, while the wider 1536/2048 is 0.75 and gives 1.
  const Case cases[] = {{720, 1280, 0}, {1080, 1920, 0}, {1536, 2048, 1}, {1080, 2400, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    SceneObject* canvas = SceneObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    // Starting at 0.5, which no case expects, proves that the component wrote the value. It does
    // so as it is added, since no frame runs here.
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<AutoMatchCanvas>();
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
  }
}

TEST_F(UIAnimTest, MarkerRidesOnTheEndOfTheFill) {
  SceneObject* bar = SceneObject::Create("Bar");
  auto* image = bar->AddComponent<engine::ui::Image>();
  image->rectTransform().SetSizeDelta({200, 20});
  auto* follow = object->AddComponent<ImageFillFollow>();
  follow->followImage = image;
  for (float fill : {0.0f, 0.25f, 1.0f}) {
    image->SetFillAmount(fill);
    Run(anim_test::kStep);
    // The offset is measured from the middle of the 200-wide bar: fill 0 gives -100, 0.25 gives 50
    // - 100 = -50, and 1 gives 100.
    EXPECT_FLOAT_EQ(follow->rect->anchoredPosition.x, 200 * fill - 100);
    EXPECT_EQ(follow->rect->anchoredPosition.y, 0);
  }
}

TEST_F(UIAnimTest, BackgroundScrollsOneHeightPerCycleOnRealTime) {
  auto& rect = engine::ui::RectTransform::Require(*object);
  rect.SetSizeDelta({100, 300});
  auto* loop = object->AddComponent<BGLoop>();
  loop->timeMove = 1;
  engine::Time::SetTimeScale(0);
  Run(anim_test::kStep + 0.5);
  // Half of a one-second cycle moves half the height of 300, so -150. At 1.25 s the second cycle
  // is a quarter done: -75. The tolerance of 10 absorbs a frame or so of movement.
  EXPECT_NEAR(rect.anchoredPosition.y, -150, 10);
  Run(0.75);
  EXPECT_NEAR(rect.anchoredPosition.y, -75, 10);  // jumped back and scrolling again
}

TEST_F(UIAnimTest, AlphaShortcutNeedsAKeyboardAndUHeld) {
  auto* group = object->AddComponent<engine::ui::UIGroup>();
  object->AddComponent<ToggleAlphaGroup>();
  Run(anim_test::kStep);
  using engine::Key;
  using engine::Keyboard;
  // The key stays down for exactly one frame, then is released after that frame has seen it.
  auto press = [&](Key key) {
    Keyboard::Press(key);
    Run(anim_test::kStep);
    Keyboard::Release(key);
  };
  // U is held down across the following presses until its explicit release.
  Keyboard::Press(Key::U);
  press(Key::Alpha1);
  EXPECT_EQ(group->alpha, 1);  // no keyboard present
  Keyboard::SetPresent(true);
  press(Key::Alpha1);
  EXPECT_EQ(group->alpha, 0);
  press(Key::Alpha2);
  EXPECT_EQ(group->alpha, 1);
  Keyboard::Release(Key::U);
  // Gives the release of U a frame of its own, so the last press is made without it and must not
  // change alpha.
  Run(anim_test::kStep);
  press(Key::Alpha1);
  EXPECT_EQ(group->alpha, 1);
}

}  // namespace
