// The play screen's authored controls, driven as a finger would.
#include <gtest/gtest.h>

#include <vector>

#include "game/gui/play_gui_s.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/custom_dynamic_joystick.h"
#include "game/input/input_button_s.h"
#include "game/input/ui_touch_panel_s.h"
#include "game/install.h"
#include "input_fixture.h"
#include "kodo/gui/gui_controller.h"

namespace input_test {
namespace {

class PlayGUIControlsTest : public InputTest {
 protected:
  PlayGUIControlsTest() {
    Game::Install();
    moveToken =
        ControlPositionJoyStick::OnChangeMoveInput.Subscribe([this](Vector2 v) { moves.push_back(v); });
    turnToken = UITouchPanelS::OnChangeInput.Subscribe([this](Vector2 d) { turns.push_back(d); });
    gui = KodoExtension::GUI::GUIController::Ins()->Open<PlayGUIS>();
    for (int i = 0; i < 30; ++i) Frame();  // past the show animation
  }
  ~PlayGUIControlsTest() override {
    ControlPositionJoyStick::OnChangeMoveInput.Unsubscribe(moveToken);
    UITouchPanelS::OnChangeInput.Unsubscribe(turnToken);
  }
  SceneObject* Find(const char* path) const {
    Transform* t = gui ? gui->transform().Find(path) : nullptr;
    return t ? &t->sceneObject() : nullptr;
  }
  static Vector2 CentreOf(const SceneObject& o) {
    Vector3 c[4];
    RectTransform::Of(o)->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }

  PlayGUIS* gui = nullptr;
  std::vector<Vector2> moves, turns;
  Subscription moveToken, turnToken;
};

TEST_F(PlayGUIControlsTest, TheScreenCarriesTheSteeringAreaTheCameraPanelAndTheActionButtons) {
  ASSERT_NE(gui, nullptr);
  SceneObject* moveArea = Find("Content/MoveArea");
  ASSERT_NE(moveArea, nullptr);
  auto* steer = moveArea->GetComponent<ControlPositionJoyStick>();
  ASSERT_NE(steer, nullptr);
  auto* stick = dynamic_cast<CustomDynamicJoystick*>(steer->_mJoyStick.Get());
  ASSERT_NE(stick, nullptr);
  EXPECT_NE(stick->background.Get(), nullptr);
  EXPECT_NE(stick->handle.Get(), nullptr);
  ASSERT_NE(Find("Content/LookArea"), nullptr);
  EXPECT_NE(Find("Content/LookArea")->GetComponent<UITouchPanelS>(), nullptr);

  const struct {
    const char* path;
    const char* id;
    bool shown;
  } buttons[] = {{"Content/NormalGroup/JumpButton", "Jump", true},
                 {"Content/FlyGroup/UpButton", "Up", false},
                 {"Content/FlyGroup/DownButton", "Down", false}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.path);
    SceneObject* o = Find(b.path);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->GetComponent<InputButtonS>(), nullptr);
    EXPECT_EQ(o->GetComponent<InputButtonS>()->ID, b.id);
    EXPECT_EQ(o->activeInHierarchy(), b.shown);
  }
}

TEST_F(PlayGUIControlsTest, FingersSteerJumpAndTurnTheCamera) {
  ASSERT_NE(gui, nullptr);
  // Left half, low: steer right.
  es_->PointerDown(0, {180, 300});
  es_->PointerMove(0, {260, 300});
  // Right half, high: turn the camera (the first movement only re-bases).
  es_->PointerDown(1, {540, 1000});
  es_->PointerMove(1, {550, 1000});
  Frame();
  es_->PointerMove(1, {570, 990});
  // The jump button, tapped within one frame.
  const Vector2 jump = CentreOf(*Find("Content/NormalGroup/JumpButton"));
  es_->PointerDown(2, jump);
  es_->PointerUp(2, jump);
  Frame();
  EXPECT_TRUE(manager->IsPressedJump);
  ASSERT_FALSE(moves.empty());
  EXPECT_GT(moves.back().x, 0.3f);
  EXPECT_NEAR(moves.back().y, 0, 1e-4f);
  ASSERT_EQ(turns.size(), 1u);
  ExpectNear(turns[0], {20, -10});
  Frame();
  EXPECT_FALSE(manager->IsPressedJump);
}

}  // namespace
}  // namespace input_test
