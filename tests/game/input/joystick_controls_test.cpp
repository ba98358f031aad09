/*
 * Checks the touch area that brings a joystick to the finger and publishes a movement vector.
 * MakeArea assembles the area and its stick, runs one frame and clears the record; the tests then
 * move pointers and keys between frames. The vector goes out during a frame, so a change shows in
 * Published() after the next Frame(), while the stick's place and visibility are checked at once.
 * Held keys take precedence over the stick, and losing the pause or focus state ends the touch.
 */
#include "game/input/control_position_joy_stick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/input/custom_dynamic_joystick.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// Counts what reaches the overridable hooks.
class CountingArea : public ControlPositionJoyStick {
 public:
  std::vector<std::string> calls;

 protected:
  // The overrides record the call and do not run the base versions, so the tests read the order of
  // the hooks from the list.
  void OnPointerUpCallback() override { calls.push_back("up"); }
  void OnPointerDownCallback() override { calls.push_back("down"); }
  void OnDragCallback() override { calls.push_back("drag"); }
  void Init() override { calls.push_back("init"); }
};

// The left half of a 720 x 1280 screen steers; the stick's background has a radius of 100 px.
class JoystickControlsTest : public InputTest {
 protected:
  JoystickControlsTest() {
    token =
        ControlPositionJoyStick::OnChangeMoveInput.Subscribe([this](Vector2 v) { published.push_back(v); });
    starts = ControlPositionJoyStick::OnStartTouch.Subscribe([this] { ++touches; });
    canvas = MakeCanvas("Canvas");
  }
  // Both events are static and their handlers hold this, so they are unhooked before the fixture
  // is gone.
  ~JoystickControlsTest() override {
    ControlPositionJoyStick::OnChangeMoveInput.Unsubscribe(token);
    ControlPositionJoyStick::OnStartTouch.Unsubscribe(starts);
  }

  CustomDynamicJoystick* MakeStick(Component& parent, const std::string& name) {
    auto* j = Make<CustomDynamicJoystick>(parent, name, {0.5f, 0.5f}, {0, 0}, {260, 260});
    Image* bg = Make(*j, "Background", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* knob = Make(*bg, "Handle", {0.5f, 0.5f}, {0, 0}, {80, 80});
    // The stick's pictures let touches through to the area below them; otherwise a finger landing
    // on the ring would not reach the area.
    bg->raycastTarget = knob->raycastTarget = false;
    // By lookup: under an inactive area the parts are not created yet.
    j->background = RectTransform::Of(bg->sceneObject());
    j->handle = RectTransform::Of(knob->sceneObject());
    return j;
  }

  /// The area is assembled inactive so its fields are set before its creation hook runs.
  template <class Area = ControlPositionJoyStick>
  Area* MakeArea(bool disableWhenNotUse) {
    // Centred on x = 180 and 360 wide, so it covers x from 0 to 360, the left half of the screen.
    Image* img = Make(*canvas, "MoveArea", {0, 0}, {180, 640}, {360, 1280});
    img->sceneObject().SetActive(false);
    stick = MakeStick(*img, "Joystick");
    auto* a = img->sceneObject().AddComponent<Area>();
    a->_mJoyStick = stick;
    a->disableWhenNotUse = disableWhenNotUse;
    img->sceneObject().SetActive(true);
    area = a;
    Frame();
    // Drops what the first frame published, so counts start with the test's own frames.
    published.clear();
    return a;
  }
  // {-9, -9} lies outside anything the stick or the keys can give, so a missing publication fails
  // the comparison.
  Vector2 Published() const { return published.empty() ? Vector2{-9, -9} : published.back(); }
  bool StickShown() const { return stick->sceneObject().activeSelf(); }

  Canvas* canvas = nullptr;
  // Null until MakeArea has run, which the pause test uses to build the area just once.
  ControlPositionJoyStick* area = nullptr;
  CustomDynamicJoystick* stick = nullptr;
  std::vector<Vector2> published;
  int touches = 0;
  Subscription token, starts;
};

TEST_F(JoystickControlsTest, TheStickComesToTheFingerAndItsVectorIsPublishedEveryFrame) {
  MakeArea(false);
  EXPECT_EQ(area->JoyStickRect.Get(), &stick->rectTransform());
  EXPECT_EQ(area->_mCanvas.Get(), canvas);
  EXPECT_EQ(area->eventSystem.Get(), es_);
  Frame();
  ExpectNear(Published(), {0, 0});

  es_->PointerDown(0, {100, 300});
  EXPECT_EQ(touches, 1);
  // The finger relative to the area's centre: {100, 300} minus {180, 640} is {-80, -340}.
  ExpectNear(stick->rectTransform().anchoredPosition, {-80, -340});
  ExpectNear(stick->background->anchoredPosition, {0, 0});  // the ring is centred on the finger
  EXPECT_TRUE(stick->background->sceneObject().activeSelf());
  Frame();
  ExpectNear(Published(), {0, 0});
  es_->PointerMove(0, {150, 300});
  Frame();
  // 50 px to the right over a radius of 100 px gives 0.5.
  ExpectNear(Published(), {0.5f, 0});
  es_->PointerMove(0, {100, 250});
  Frame();
  ExpectNear(Published(), {0, -0.5f});
  // Four calls of Frame() since MakeArea, two of them with a zero vector.
  EXPECT_EQ(published.size(), 4u) << "once per frame, zero included";
}

TEST_F(JoystickControlsTest, AHeldKeyOverridesTheStickEvenWhileItIsDragged) {
  MakeArea(false);
  es_->PointerDown(0, {100, 300});
  es_->PointerMove(0, {150, 300});
  Keyboard::Press(Key::W);
  Keyboard::Press(Key::D);
  Frame();
  // W and D together make {1, 1}, which is scaled to length 1, so either part is the root of 0.5,
  // about 0.707.
  ExpectNear(Published(), {std::sqrt(0.5f), std::sqrt(0.5f)});
  Keyboard::Release(Key::D);
  Keyboard::Press(Key::LeftArrow);
  Keyboard::Press(Key::RightArrow);  // cancels sideways
  Frame();
  // Left and right sum to 0 and W is still down, which leaves straight up.
  ExpectNear(Published(), {0, 1});
  Keyboard::Reset();
  Frame();
  // With no key held the drag counts again, without a new move of the finger: 50 / 100 = 0.5.
  ExpectNear(Published(), {0.5f, 0});
}

TEST_F(JoystickControlsTest, SnappingIsAppliedToTheStickVector) {
  MakeArea(false);
  stick->snapX = stick->snapY = true;
  es_->PointerDown(0, {100, 300});
  // The offset is {10, 60}, so the sideways part snaps to 0 and the upward part to 1.
  es_->PointerMove(0, {110, 360});  // mostly up
  Frame();
  ExpectNear(Published(), {0, 1});
  es_->PointerMove(0, {150, 350});  // diagonal
  Frame();
  // The offset {50, 50} snaps on both axes, and the result is not scaled back to length 1.
  ExpectNear(Published(), {1, 1});
}

TEST_F(JoystickControlsTest, PauseOrFocusChangeWithAFingerOnTheStickZeroesIt) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "pause" : "focus loss");
    // The second pass keeps the area from the first, so it also shows that a new touch works after
    // a pause.
    if (!area) MakeArea(true);
    es_->PointerDown(0, {100, 300});
    es_->PointerMove(0, {150, 300});
    Frame();
    ExpectNear(Published(), {0.5f, 0});
    if (which == 0) {
      Application::SetPaused(true);
    } else {
      Application::SetFocused(false);
    }
    Frame();
    ExpectNear(Published(), {0, 0});
    EXPECT_FALSE(StickShown());
    // The finger never left the screen, but its old touch has ended, so moving it must not steer
    // again.
    es_->PointerMove(0, {170, 300});  // the same finger goes on moving
    Frame();
    ExpectNear(Published(), {0, 0});
    es_->PointerUp(0, {170, 300});
    Application::SetPaused(false);
    Application::SetFocused(true);
  }
}

TEST_F(JoystickControlsTest, WithoutDisableWhenNotUseTheStickStaysWhereItWasLastTouched) {
  MakeArea(false);
  EXPECT_TRUE(StickShown());
  es_->PointerDown(0, {100, 300});
  es_->PointerMove(0, {150, 300});
  es_->PointerUp(0, {150, 300});
  Frame();
  EXPECT_TRUE(StickShown());
  // Still at the place of the press, {100, 300}; neither the drag nor the release moved the stick.
  ExpectNear(stick->rectTransform().anchoredPosition, {-80, -340});
  ExpectNear(Published(), {0, 0});
}

TEST_F(JoystickControlsTest, WithDisableWhenNotUseTheStickShowsOnlyWhileHeld) {
  MakeArea(true);
  EXPECT_FALSE(StickShown());
  es_->PointerDown(0, {100, 300});
  EXPECT_TRUE(StickShown());
  es_->PointerDown(1, {300, 900});  // a second finger neither moves nor takes the stick
  ExpectNear(stick->rectTransform().anchoredPosition, {-80, -340});
  es_->PointerUp(1, {300, 900});
  EXPECT_TRUE(StickShown());
  EXPECT_EQ(touches, 1);
  es_->PointerUp(0, {100, 300});
  EXPECT_FALSE(StickShown());

  es_->PointerDown(0, {100, 300});
  // Disabled with the finger still down: the stick must hide and let go of its pointer, which
  // reads -1 when none is held.
  area->SetEnabled(false);
  EXPECT_FALSE(StickShown());
  EXPECT_EQ(stick->activePointer(), -1);
}

TEST_F(JoystickControlsTest, SwitchingTheJoystickMovesTheHooksToTheNewOne) {
  auto* counting = MakeArea<CountingArea>(false);
  CustomDynamicJoystick* first = stick;
  EXPECT_EQ(counting->calls, std::vector<std::string>{"init"});
  CustomDynamicJoystick* second = MakeStick(*canvas, "Other");
  counting->SetMainJoyStick(second);
  // Cleared after the switch, so that hooks run by the switch itself are not counted.
  counting->calls.clear();

  // Raises the event on the old stick directly, since a touch would now reach the new one.
  first->OnPointerDownCallBack.Invoke();
  EXPECT_TRUE(counting->calls.empty()) << "the old joystick is unhooked";
  stick = second;
  es_->PointerDown(0, {100, 300});
  es_->PointerMove(0, {150, 300});
  es_->PointerUp(0, {150, 300});
  const std::vector<std::string> want{"down", "drag", "up"};
  EXPECT_EQ(counting->calls, want);
}

TEST_F(JoystickControlsTest, NoJoystickIsLoggedAndOnlyTheKeysSteer) {
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  Image* img = Make(*canvas, "Bare", {0, 0}, {180, 640}, {360, 1280});
  img->sceneObject().AddComponent<ControlPositionJoyStick>();
  // The error is logged while the component is being added. The sink refers to a local vector and
  // is removed before an assertion can leave the test.
  Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Bare"), std::string::npos) << errors[0];
  Frame();
  // A touch on the area without a stick has to be harmless; the vector then comes from A alone.
  es_->PointerDown(0, {100, 300});
  Keyboard::Press(Key::A);
  Frame();
  ExpectNear(Published(), {-1, 0});
}

}  // namespace
}  // namespace input_test
