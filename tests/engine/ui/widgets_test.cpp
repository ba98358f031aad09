/*
 * Drives a slider and three toggles with simulated touches sent through the event system, then
 * reads back their values and graphics. The UI tree is built in code on a canvas without a scaler,
 * so the coordinates in the tests are screen pixels.
 */
#include "ui_fixture.h"

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace ui_test {
namespace {

class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, SliderFollowsTheFingerClampedAndRounded) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* track = Make(*canvas, "Volume", {0, 0}, {360, 640}, {200, 20});  // x 260..460
  Image* fill = Make(*track, "Fill", {0, 0}, {0, 0}, {0, 0});
  // Keeps the fill from taking the touch meant for the track beneath it.
  fill->raycastTarget = false;
  auto* slider = track->sceneObject().AddComponent<Slider>();
  slider->fillRect = &fill->rectTransform();
  std::vector<float> seen;
  slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  es_->PointerDown(0, {310, 640});  // a quarter
  EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
  es_->PointerMove(0, {330, 700});
  es_->PointerMove(0, {410, 700});  // three quarters, off the track vertically
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  EXPECT_NEAR(fill->rectTransform().anchorMax.x, 0.75f, 1e-4f);
  es_->PointerMove(0, {900, 640});
  EXPECT_EQ(slider->value, 1) << "clamped past the end";
  es_->PointerUp(0, {900, 640});
  // The press and the three moves changed the value; the release at the same point as the last
  // move added nothing.
  EXPECT_EQ(seen.size(), 4u);

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->direction = SliderDirection::RightToLeft;
  // x is 326, a third along: reversed 0.67, scaled to 6.7, rounded to 7.
  es_->PointerDown(0, {260 + 200 * 0.33f, 640});
  EXPECT_EQ(slider->value, 7) << "reversed, rounded";
  es_->PointerUp(0, {0, 0});
  slider->SetValue(-3);
  EXPECT_EQ(slider->value, 0);
  // Filled from the right, an empty bar has both edges at 1.
  EXPECT_NEAR(fill->rectTransform().anchorMin.x, 1, 1e-4f);
}

TEST_F(WidgetsTest, TogglesFlipAndAGroupKeepsOneOn) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* group = canvas->sceneObject().AddComponent<ToggleGroup>();
  Toggle* t[3];
  Image* checks[3];
  for (int i = 0; i < 3; ++i) {
    // Centres lie at x 100, 250 and 400, which the taps below aim at.
    Image* box = Make(*canvas, "T" + std::to_string(i), {0, 0}, {100.0f + 150 * i, 100}, {100, 100});
    checks[i] = Make(*box, "Check", {0.5f, 0.5f}, {0, 0}, {50, 50});
    t[i] = box->sceneObject().AddComponent<Toggle>();
    t[i]->graphic = checks[i];
  }
  Counter changed;
  changed.Watch(t[0]->onValueChanged);
  Tap(0, {100, 100});
  EXPECT_TRUE(t[0]->isOn);
  EXPECT_TRUE(checks[0]->enabled());
  Tap(0, {100, 100});
  EXPECT_FALSE(t[0]->isOn);
  EXPECT_EQ(changed.n, 2);
  // The toggles join while off.
  for (Toggle* x : t) x->SetGroup(group);
  Tap(0, {250, 100});
  Tap(0, {400, 100});
  EXPECT_FALSE(t[1]->isOn);
  EXPECT_TRUE(t[2]->isOn);
  EXPECT_FALSE(checks[1]->enabled());
  Tap(0, {400, 100});
  EXPECT_TRUE(t[2]->isOn) << "the group keeps one on";
  group->allowSwitchOff = true;
  Tap(0, {400, 100});
  EXPECT_TRUE(group->ActiveToggles().empty());
}

}  // namespace
}  // namespace ui_test
