/*
 * Presses, drags and releases fingers through the event system over a touch area, then checks the
 * stick vector, the handle's position and the callbacks. One templated fixture builds the same
 * area, background and handle for the fixed and the dynamic stick, and runs a frame so that set-up
 * and layout are done before the first pointer event. With a radius of 100 px, a finger 50 px out
 * reads 0.5. The last test needs no scene and looks up the registered types by name.
 */
#include "engine/input/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/dynamic_joystick.h"
#include "engine/input/register_input_types.h"
#include "engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

// A 400 x 400 touch area centred at screen (300, 300) with a 200 x 200 background (radius 100 px)
// in its middle and a handle inside that.
template <class J>
class StickTest : public UiTest {
 protected:
  StickTest() {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* area = Make(*canvas, "Area", {0, 0}, kCentre, {400, 400});
    Image* bg = Make(*area, "Background", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* knob = Make(*bg, "Handle", {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The stick sits on the area, so the images above it must not catch the ray, or a press in the
    // middle would hit them instead.
    bg->raycastTarget = knob->raycastTarget = false;
    stick = area->sceneObject().template AddComponent<J>();
    // Both references are assigned before the frame below, because that frame does the stick's
    // set-up.
    stick->background = &bg->rectTransform();
    stick->handle = &knob->rectTransform();
    rt_.Frame(1.0f / 60);  // first frame: set-up and layout
  }
  Vector2 At(Vector2 offset) const { return kCentre + offset; }

  static constexpr Vector2 kCentre{300, 300};
  J* stick = nullptr;
};

using JoystickTest = StickTest<Joystick>;
using DynamicJoystickTest = StickTest<DynamicJoystick>;

// One press at offset under the given settings. The input column already has the dead zone, the
// axis cut and the clamp applied; snapping shows only in the direction column.
struct StickCase {
  const char* what;
  AxisOptions axis;
  // A fraction of the radius, so 0.3 is 30 px here.
  float deadZone;
  bool snapX, snapY;
  Vector2 offset;  // finger from the centre, pixels
  Vector2 input;
  Vector2 direction;  // Horizontal(), Vertical()
};

TEST_F(JoystickTest, DeadZoneClampAxesAndSnapping) {
  // Some rows worked out: {20, 20} has length 0.28, under the dead zone of 0.3, so it reads zero.
  // {120, 160} is 200 px long, two radii, and scales down to {0.6, 0.8}. With Vertical, {150, 20}
  // is first cut to 0.2 and then falls inside the dead zone, though the whole offset is far
  // outside it.
  const StickCase cases[] = {
      {"plain", AxisOptions::Both, 0, false, false, {50, 0}, {0.5f, 0}, {0.5f, 0}},
      {"inside dead zone", AxisOptions::Both, 0.3f, false, false, {20, 20}, {0, 0}, {0, 0}},
      {"past dead zone keeps its length",
       AxisOptions::Both,
       0.3f,
       false,
       false,
       {40, 0},
       {0.4f, 0},
       {0.4f, 0}},
      {"beyond the rim clamps to 1",
       AxisOptions::Both,
       0,
       false,
       false,
       {120, 160},
       {0.6f, 0.8f},
       {0.6f, 0.8f}},
      {"horizontal only", AxisOptions::Horizontal, 0, false, false, {50, 80}, {0.5f, 0}, {0.5f, 0}},
      {"vertical only", AxisOptions::Vertical, 0, false, false, {50, 80}, {0, 0.8f}, {0, 0.8f}},
      {"dead zone after the axis cut", AxisOptions::Vertical, 0.3f, false, false, {150, 20}, {0, 0}, {0, 0}},
      {"snap near up", AxisOptions::Both, 0, true, true, {10, 90}, {0.1f, 0.9f}, {0, 1}},
      {"snap near right", AxisOptions::Both, 0, true, true, {90, -10}, {0.9f, -0.1f}, {1, 0}},
      {"snap diagonal", AxisOptions::Both, 0, true, true, {-50, -50}, {-0.5f, -0.5f}, {-1, -1}},
      {"snap near down", AxisOptions::Both, 0, true, true, {-10, -90}, {-0.1f, -0.9f}, {0, -1}},
      {"snap x only", AxisOptions::Both, 0, true, false, {10, 90}, {0.1f, 0.9f}, {0, 0.9f}},
      {"one-axis snap is the sign", AxisOptions::Horizontal, 0, true, true, {-10, 90}, {-0.1f, 0}, {-1, 0}},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings change between presses without another SetUp, so the stick has to read them
    // when the pointer goes down.
    stick->axisOptions = c.axis;
    stick->deadZone = c.deadZone;
    stick->snapX = c.snapX;
    stick->snapY = c.snapY;
    es_->PointerDown(0, At(c.offset));
    ExpectNear(stick->input(), c.input);
    ExpectNear(stick->Direction(), c.direction);
    // The small slack is for rounding when an offset beyond the rim is scaled back to length 1.
    EXPECT_LE(stick->input().Magnitude(), 1.0f + 1e-5f);
    // Lifting the finger also puts the stick back to rest for the next case.
    es_->PointerUp(0, At(c.offset));
    ExpectNear(stick->input(), {0, 0});
  }
}

TEST_F(JoystickTest, SnapFloatSplitsTheCircleAtTheEighthBoundaries) {
  // Degrees from straight up (clockwise), a finger 50 px out, and the snapped axes.
  const struct {
    // The rows lie on both sides of 22.5, 67.5, 112.5 and 157.5 degrees, where the snapped result
    // changes: 20 gives straight up and 25 already gives the diagonal. Negative angles check the
    // left half.
    float degrees;
    float horizontal, vertical;
  } cases[] = {
      {20, 0, 1},   {25, 1, 1},   {65, 1, 1},   {70, 1, 0},   {110, 1, 0},
      {115, 1, -1}, {155, 1, -1}, {160, 0, -1}, {-70, -1, 0}, {-155, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Degrees to radians; 57.29578 is 180 divided by pi.
    const float r = c.degrees / 57.29578f;
    // Sine goes to x and cosine to y because the angle starts at straight up. At 70 degrees the
    // finger is about {47, 17} px out, which snaps to {1, 0}.
    es_->PointerDown(0, At({50 * std::sin(r), 50 * std::cos(r)}));
    const Vector2 in = stick->input();
    EXPECT_EQ(stick->SnapFloat(in.x, AxisOptions::Horizontal), c.horizontal);
    EXPECT_EQ(stick->SnapFloat(in.y, AxisOptions::Vertical), c.vertical);
    es_->PointerUp(0, At({0, 0}));
  }
}

TEST_F(JoystickTest, SnapFloatKeepsZeroAndNegativeSettingsAreMadePositive) {
  // A zero axis stays zero and is not snapped to either side.
  EXPECT_EQ(stick->SnapFloat(0, AxisOptions::Horizontal), 0);
  stick->handleRange = -0.5f;
  stick->deadZone = -0.2f;
  // The fields were written directly, and it is SetUp that turns the negative values positive, so
  // it has to run again.
  stick->SetUp();
  EXPECT_FLOAT_EQ(stick->handleRange, 0.5f);
  EXPECT_FLOAT_EQ(stick->deadZone, 0.2f);
}

TEST_F(JoystickTest, HandleFollowsInputTimesRadiusTimesRangeAndCallbacksFireInOrder) {
  std::vector<std::string> calls;
  stick->OnPointerDownCallBack.Subscribe([&] { calls.push_back("down"); });
  stick->OnDragCallBack.Subscribe([&] { calls.push_back("drag"); });
  stick->OnPointerUpCallBack.Subscribe([&] {
    // Listeners still read the last stick vector on release.
    calls.push_back(stick->input().Magnitude() > 0 ? "up with input" : "up zeroed");
  });
  // Half the range on a radius of 100 px lets the handle travel 50 px at most: a finger at 30 px
  // reads 0.3 and moves the handle 15.
  stick->handleRange = 0.5f;
  es_->PointerDown(0, At({30, 0}));
  ExpectNear(stick->handle->anchoredPosition, {15, 0});
  es_->PointerMove(0, At({60, 80}));
  ExpectNear(stick->handle->anchoredPosition, {30, 40});
  es_->PointerMove(0, At({600, 800}));  // clamped to the rim, times the range
  ExpectNear(stick->handle->anchoredPosition, {30, 40});

  // A second finger neither takes the stick nor releases it.
  es_->PointerDown(1, At({-40, 0}));
  es_->PointerUp(1, At({-40, 0}));
  ExpectNear(stick->input(), {0.6f, 0.8f});

  es_->PointerUp(0, At({600, 800}));
  ExpectNear(stick->handle->anchoredPosition, {0, 0});
  ExpectNear(stick->input(), {0, 0});
  // The press logs "down" but no "drag", although it already moves the handle. Finger 1 adds
  // nothing to the list.
  const std::vector<std::string> want{"down", "drag", "drag", "up with input"};
  EXPECT_EQ(calls, want);
}

TEST_F(JoystickTest, ReleaseWithAFingerDownZeroesTheStick) {
  es_->PointerDown(0, At({50, 0}));
  // No pointer event ends the touch here, so Release itself must both zero the vector and forget
  // the finger.
  stick->Release();  // the app was paused
  ExpectNear(stick->input(), {0, 0});
  EXPECT_EQ(stick->activePointer(), -1);
}

TEST_F(DynamicJoystickTest, BackgroundJumpsToTheFingerAndTrailsPastTheThreshold) {
  RectTransform* bg = stick->background.Get();
  EXPECT_FALSE(bg->sceneObject().activeSelf()) << "hidden until touched";

  es_->PointerDown(0, {400, 350});
  EXPECT_TRUE(bg->sceneObject().activeSelf());
  // The area's centre is at (300, 300), so a finger at (400, 350) puts the background at {100,
  // 50}. The finger is then at the background's own centre, hence the zero input.
  ExpectNear(bg->anchoredPosition, {100, 50});
  ExpectNear(stick->input(), {0, 0});

  es_->PointerMove(0, {450, 350});  // within the threshold: the background stays
  ExpectNear(bg->anchoredPosition, {100, 50});
  ExpectNear(stick->input(), {0.5f, 0});

  es_->PointerMove(0, {650, 350});  // 2.5 radii out with a threshold of 1: it moves 1.5 radii
  // The finger is 250 px from the background's centre and 100 px are allowed, so the background
  // follows by 150, from x 100 to 250. That leaves the finger exactly on the rim.
  ExpectNear(bg->anchoredPosition, {250, 50});
  ExpectNear(stick->input(), {1, 0});
  ExpectNear(stick->handle->anchoredPosition, {100, 0});

  es_->PointerUp(0, {650, 350});
  EXPECT_FALSE(bg->sceneObject().activeSelf());
  ExpectNear(stick->input(), {0, 0});
}

TEST_F(DynamicJoystickTest, LargerThresholdLetsTheFingerGoFurtherBeforeFollowing) {
  // A negative threshold is stored without its sign, so this allows two radii.
  stick->SetMoveThreshold(-2);
  EXPECT_FLOAT_EQ(stick->MoveThreshold(), 2);
  RectTransform* bg = stick->background.Get();
  es_->PointerDown(0, {300, 300});
  es_->PointerMove(0, {300, 550});  // 2.5 radii up: 0.5 radius of trailing
  ExpectNear(bg->anchoredPosition, {0, 50});
  // After trailing, the finger is still 200 px from the background's centre, so the input is
  // clamped to 1.
  ExpectNear(stick->input(), {0, 1});
}

TEST(InputTypesTest, JoysticksAreAuthorableWithTheirSettings) {
  RegisterInputTypes();
  RegisterInputTypes();  // twice is fine
  const TypeInfo* t = TypeRegistry::Find("DynamicJoystick");
  ASSERT_NE(t, nullptr);
  // The dynamic stick must expose the settings it shares with the plain one as well as
  // moveThreshold.
  for (const char* f : {"handleRange", "deadZone", "axisOptions", "snapX", "snapY", "background", "handle",
                        "moveThreshold"}) {
    EXPECT_NE(t->FindField(f), nullptr) << f;
  }
  EXPECT_NE(TypeRegistry::Find("Joystick"), nullptr);
}

}  // namespace
}  // namespace ui_test
