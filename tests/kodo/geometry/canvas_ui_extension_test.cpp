/*
 * Checks the canvas helpers: moving a pivot without moving the element, sizing an image to its
 * sprite, changing only alpha, and projecting world points to anchored positions. The tests work
 * on one image element of a screen canvas whose units are pixels, so the expected values can be
 * worked out by hand. The screen size is shared state, which the fixture resets before the canvas
 * is made and again at the end.
 */
#include "kodo/geometry/canvas_ui_extension.h"

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "geometry_fixture.h"

namespace geometry_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;
using KodoExtension::CanvasUIExtension;

// A 720 x 1280 screen canvas (units are pixels) and one element on it.
class CanvasUIExtensionTest : public GeometryFixture {
 protected:
  CanvasUIExtensionTest() {
    engine::Screen::Reset();
    canvas = engine::SceneObject::Create("canvas")->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* o = engine::SceneObject::Create("element", &canvas->sceneObject());
    rect = &RectTransform::Require(*o);
    // Off centre and not square, so that mixing up x and y would show.
    rect->SetAnchoredPosition({30, -40});
    rect->SetSizeDelta({100, 50});
    image = o->AddComponent<engine::ui::Image>();
  }
  ~CanvasUIExtensionTest() override { engine::Screen::Reset(); }

  engine::ui::Canvas* canvas;
  RectTransform* rect;
  engine::ui::Image* image;
};

TEST_F(CanvasUIExtensionTest, SetPivotKeepsTheElementInPlace) {
  struct Case {
    Vector2 from, to;
    Vector2 moved;
  };
  // The local position moves by the pivot change times the size of 100 x 50: from (0.5, 0.5) to
  // (0, 0) that is -0.5 * 100 = -50 and -0.5 * 50 = -25.
  for (const Case& c : {Case{{0.5f, 0.5f}, {0, 0}, {-50, -25}}, Case{{0, 0}, {1, 1}, {100, 50}},
                        Case{{1, 1}, {0.5f, 0.5f}, {-50, -25}}}) {
    rect->SetPivot(c.from);
    Vector3 before[4];
    rect->GetWorldCorners(before);
    // Read after the starting pivot is set, so only the shift made by the helper is measured.
    const Vector3 local = rect->transform().localPosition();

    CanvasUIExtension::SetPivot(rect, c.to);

    ExpectNear(rect->pivot, c.to);
    const Vector3 now = rect->transform().localPosition();
    ExpectNear(Vector2{now.x - local.x, now.y - local.y}, c.moved);
    Vector3 after[4];
    rect->GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) ExpectNear(after[i], before[i], 1e-3f);
  }
  CanvasUIExtension::SetPivot(nullptr, {0, 0});  // nothing to do, and no crash
}

TEST_F(CanvasUIExtensionTest, SetSpriteTakesTheSpritesPixelSize) {
  // Starts with stretched anchors, where the size also depends on the canvas. SetSprite has to
  // bring both anchors together for the pixel size to hold.
  rect->SetAnchors({0, 0}, {1, 0.5f});
  CanvasUIExtension::SetSprite(*image, "Textures/grid");
  EXPECT_EQ(image->sprite, "Textures/grid");
  EXPECT_EQ(rect->anchorMax, rect->anchorMin);
  ExpectNear(rect->rect().size(), {128, 128});
  CanvasUIExtension::SetSprite(*image, "Textures/checker.png");
  ExpectNear(rect->rect().size(), {64, 64});
  EXPECT_TRUE(log.Empty());

  // The path is stored even if the texture cannot be found, while the size stays at the 64 x 64 of
  // the sprite before it.
  CanvasUIExtension::SetSprite(*image, "Textures/missing");
  EXPECT_EQ(image->sprite, "Textures/missing");
  ExpectNear(rect->rect().size(), {64, 64});
  EXPECT_TRUE(log.HasError({"Textures/missing", "size kept"}));
}

TEST_F(CanvasUIExtensionTest, SetAlphaKeepsTheColour) {
  image->color = {0.2f, 0.4f, 0.6f, 1};
  CanvasUIExtension::SetAlpha(*image, 0.25f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST_F(CanvasUIExtensionTest, WorldPointsLandRelativeToTheCanvasCentre) {
  engine::Camera* cam = engine::SceneObject::Create("eye")->AddComponent<engine::Camera>();
  cam->fieldOfView = 90;  // at depth d the view is 2d high
  const float halfWidth = 10 * 720.0f / 1280;
  const RectTransform& canvasRect = RectTransform::Require(canvas->sceneObject());
  // The expected values below rest on this size: half of it, 360 x 640, is the distance from the
  // centre to the edges.
  ExpectNear(canvasRect.rect().size(), {720, 1280});
  struct Case {
    Vector3 world;
    Vector2 onCanvas;
  };
  // At depth 10 the view reaches 10 up and 5.625 sideways, so y = -5 lands at -320. At depth 20 it
  // reaches 11.25 sideways, so x = 2.8125 is a quarter of the way and lands at 90.
  for (const Case& c : {Case{{0, 0, 10}, {0, 0}}, Case{{0, 10, 10}, {0, 640}},
                        Case{{-halfWidth, -5, 10}, {-360, -320}}, Case{{halfWidth / 2, 0, 20}, {90, 0}}}) {
    ExpectNear(CanvasUIExtension::ConvertToCanvasAnchorPos(c.world, *cam, canvasRect), c.onCanvas, 0.05f);
  }
}

}  // namespace
}  // namespace geometry_test
