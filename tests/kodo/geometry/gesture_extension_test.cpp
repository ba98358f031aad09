/*
 * Checks touch lookup by finger id, the position of the leading touch, and whether a finger rests
 * on a UI graphic. Touches are fed straight into Input, and the helpers read them back at once
 * with no frame in between. The UI case builds up its needs step by step: an event system, a
 * canvas with an image, and a finger on it.
 */
#include "kodo/geometry/gesture_extension.h"

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "geometry_fixture.h"

namespace geometry_test {
namespace {

using engine::Input;
using engine::Vector2;
using KodoExtension::GestureExtension;

// The screen size is shared between tests and sets the canvas layout, so it is reset before and
// after.
class GestureExtensionTest : public GeometryFixture {
 protected:
  GestureExtensionTest() { engine::Screen::Reset(); }
  ~GestureExtensionTest() override { engine::Screen::Reset(); }
};

TEST_F(GestureExtensionTest, TouchesByFingerAndTheFirstOne) {
  // With no such touch the helper returns a value with id -1, which callers must check before
  // using the rest.
  EXPECT_EQ(GestureExtension::GetTouchByFingerID(3).fingerId, -1);
  ExpectNear(GestureExtension::TouchPosition(), {0, 0, 0});

  // Finger 3 lands before finger 1, so the order of landing and the order of ids give different
  // answers.
  Input::BeginTouch(3, {10, 20});
  Input::BeginTouch(1, {50, 60});
  const KodoExtension::Touch one = GestureExtension::GetTouchByFingerID(1);
  EXPECT_EQ(one.fingerId, 1);
  ExpectNear(one.position, Vector2{50, 60});
  // The finger that landed first.
  ExpectNear(GestureExtension::TouchPosition(), {10, 20, 0});
  Input::EndTouch(3);
  ExpectNear(GestureExtension::TouchPosition(), {50, 60, 0});
  EXPECT_EQ(GestureExtension::GetTouchByFingerID(3).fingerId, -1);
}

TEST_F(GestureExtensionTest, PointerOverUIWhenAnyFingerIsOnATouchableGraphic) {
  Input::BeginTouch(0, {100, 100});
  EXPECT_FALSE(GestureExtension::IsPointerOverUI()) << "no event system";

  engine::ui::EventSystem::Ensure();
  auto* canvas = engine::SceneObject::Create("canvas")->AddComponent<engine::ui::Canvas>();
  engine::SceneObject* button = engine::SceneObject::Create("button", &canvas->sceneObject());
  engine::ui::RectTransform& r = engine::ui::RectTransform::Require(*button);
  // Both anchors sit in the canvas corner, so the anchored position can be read as screen pixels.
  // The image lies around (600, 1100), far from the first finger at (100, 100).
  r.SetAnchors({0, 0}, {0, 0});
  r.SetAnchoredPosition({600, 1100});
  r.SetSizeDelta({100, 100});
  auto* image = button->AddComponent<engine::ui::Image>();
  // No frame runs in this test, so the layout is brought up to date by hand before the hit checks.
  canvas->UpdateLayout();

  EXPECT_FALSE(GestureExtension::IsPointerOverUI());
  Input::BeginTouch(4, {620, 1090});
  EXPECT_TRUE(GestureExtension::IsPointerOverUI()) << "the second finger is on the image";
  // The finger stays where it is; turning off the raycast target alone is enough for the image to
  // stop counting.
  image->raycastTarget = false;
  EXPECT_FALSE(GestureExtension::IsPointerOverUI());
}

}  // namespace
}  // namespace geometry_test
