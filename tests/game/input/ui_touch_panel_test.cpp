#include "game/input/ui_touch_panel_s.h"

#include <gtest/gtest.h>

#include <vector>

#include "input_fixture.h"

namespace input_test {
namespace {

// The right half of the screen turns the camera.
class UITouchPanelTest : public InputTest {
 protected:
  UITouchPanelTest() {
    token = UITouchPanelS::OnChangeInput.Subscribe([this](Vector2 d) { turns.push_back(d); });
    Canvas* canvas = MakeCanvas("Canvas");
    panel = Make(*canvas, "LookArea", {0, 0}, {540, 640}, {360, 1280})
                ->sceneObject()
                .AddComponent<UITouchPanelS>();
    Frame();
  }
  ~UITouchPanelTest() override { UITouchPanelS::OnChangeInput.Unsubscribe(token); }

  UITouchPanelS* panel = nullptr;
  std::vector<Vector2> turns;
  Subscription token;
};

TEST_F(UITouchPanelTest, TheFirstMoveAfterAPressOnlyRebasesAndLaterMovesTurnByTheirPixels) {
  es_->PointerDown(3, {500, 600});
  EXPECT_TRUE(panel->isTouched);
  EXPECT_EQ(panel->touchedFingerID, 3);
  Frame();
  EXPECT_TRUE(turns.empty()) << "no movement, no turn";
  es_->PointerMove(3, {520, 600});
  Frame();
  EXPECT_TRUE(turns.empty()) << "the first movement only re-bases";
  EXPECT_EQ(panel->lastTouchPosition, (Vector3{520, 600, 0}));
  es_->PointerMove(3, {530, 605});
  es_->PointerMove(3, {545, 590});  // two moves in one frame make one turn
  Frame();
  Frame();
  ASSERT_EQ(turns.size(), 1u);
  ExpectNear(turns[0], {25, -10});

  es_->PointerUp(3, {545, 590});
  EXPECT_FALSE(panel->isTouched);
  es_->PointerDown(3, {600, 600});  // a new press re-bases again
  es_->PointerMove(3, {640, 600});
  Frame();
  EXPECT_EQ(turns.size(), 1u);
}

TEST_F(UITouchPanelTest, ItFollowsTheFingerThatPressedIt) {
  es_->PointerDown(1, {500, 600});
  es_->PointerMove(1, {510, 600});
  Frame();
  es_->PointerDown(2, {600, 900});  // a second finger on the panel
  es_->PointerMove(2, {650, 950});
  es_->PointerMove(1, {515, 620});
  Frame();
  es_->PointerUp(2, {650, 950});
  EXPECT_TRUE(panel->isTouched) << "the second finger's release does not end the drag";
  es_->PointerMove(1, {505, 620});
  Frame();
  ASSERT_EQ(turns.size(), 2u);
  ExpectNear(turns[0], {5, 20});
  ExpectNear(turns[1], {-10, 0});
}

TEST_F(UITouchPanelTest, FocusAndPauseChangesEndTheDrag) {
  es_->PointerDown(0, {500, 600});
  Application::SetFocused(false);
  EXPECT_FALSE(panel->isTouched);
  Application::SetFocused(true);
  es_->PointerDown(1, {500, 600});
  EXPECT_TRUE(panel->isTouched);
  Application::SetPaused(true);
  EXPECT_FALSE(panel->isTouched);
}

TEST_F(UITouchPanelTest, DisablingClearsTheTouchATenthOfASecondOfRealTimeLater) {
  es_->PointerDown(0, {500, 600});
  Time::SetTimeScale(0);  // a pause popup: game time stands still
  panel->SetEnabled(false);
  for (int i = 0; i < 5; ++i) Frame();  // 83 ms
  EXPECT_TRUE(panel->isTouched);
  Frame();
  Frame();  // 117 ms
  EXPECT_FALSE(panel->isTouched);
}

}  // namespace
}  // namespace input_test
