/*
 * Checks how anchors, pivot, anchoredPosition and sizeDelta turn into a local rectangle, a
 * Transform position and a canvas rectangle, and how a canvas scaler maps those units to screen
 * pixels. Table-driven tests cover placement and scale factors. The others change the screen size
 * or write fields directly and run frames to see the layout catch up. Setters act at once, while a
 * field assigned directly waits for the next late tick, so the tests differ in whether they run a
 * frame before reading.
 */
#include "ui_fixture.h"

#include "engine/core/transform.h"

namespace ui_test {
namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, PlacementInParentTable) {
  // A 400 x 200 panel in the middle of a 720 x 1280 canvas: canvas rectangle (160, 540, 400, 200).
  Canvas* canvas = MakeCanvas("Canvas");
  Image* panel = Make(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  struct Case {
    const char* what;
    // The size is a sizeDelta: it is added to the span between the anchors. With both anchors on
    // one point the span is zero and it is the plain size; stretched across 400 units, -20 gives
    // 380.
    Vector2 aMin, aMax, pivot, pos, size;
    Rect local;       // around the pivot
    Vector2 lp;       // Transform local position = pivot point from the parent's pivot
    Rect canvasRect;  // in canvas units
  };
  // The top bar traced: the anchors span the full 400 width at the panel's top, so the size is 400
  // x 30. Its pivot lies 10 below the top edge, which is 100 - 10 = 90 above the panel's centre.
  // On the canvas the bar's bottom is 540 + 200 - 10 - 30 = 700.
  const Case cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {-50, -25, 100, 50},
       {0, 0},
       {310, 615, 100, 50}},
      {"bottom-left point, pivot corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {0, 0, 100, 50},
       {-190, -80},
       {170, 560, 100, 50}},
      {"full stretch with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {-190, -80, 380, 160},
       {0, 0},
       {170, 560, 380, 160}},
      {"top bar stretched across",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 30},
       {-200, -30, 400, 30},
       {0, 90},
       {160, 700, 400, 30}},
      {"top-right corner, pivot top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {0, 0},
       {50, 50},
       {-50, -50, 50, 50},
       {200, 100},
       {510, 690, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* o = SceneObject::Create(c.what, &panel->sceneObject());
    RectTransform& rt = RectTransform::Require(*o);
    rt.SetPivot(c.pivot);
    rt.SetAnchors(c.aMin, c.aMax);
    rt.SetAnchoredPosition(c.pos);
    rt.SetSizeDelta(c.size);
    // Read straight after the setters with no layout pass or frame between, so each setter has to
    // update the rectangle and the Transform itself.
    EXPECT_EQ(rt.rect(), c.local);
    ExpectNear({o->transform().localPosition().x, o->transform().localPosition().y}, c.lp);
    EXPECT_EQ(rt.canvasRect(), c.canvasRect);
    // World space is screen pixels: the canvas rectangle again (no scaler, so 1 unit = 1 pixel).
    Vector3 corners[4];
    // Corner 0 is the bottom-left and corner 2 the top-right, so this diagonal fixes the whole
    // rectangle.
    rt.GetWorldCorners(corners);
    ExpectNear({corners[0].x, corners[0].y}, c.canvasRect.min());
    ExpectNear({corners[2].x, corners[2].y}, c.canvasRect.max());
  }
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrBetween) {
  struct Case {
    int w, h;
    float match, factor;
  };
  // Against the 720 x 1280 reference, 1440 x 1280 has a width ratio of 2 and a height ratio of 1.
  // Match 0 takes the width and 1 the height. Values between blend the exponents, 2^0.5 * 1^0.5 =
  // 1.414, where a plain average would give 1.5.
  const Case cases[] = {
      {1440, 1280, 0, 2},   {1440, 1280, 1, 1},   {1440, 1280, 0.5f, std::sqrt(2.0f)},
      {720, 1280, 0.3f, 1}, {360, 1280, 0, 0.5f}, {360, 1280, 1, 1},
  };
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    ExpectNear(canvas->size(), {c.w / c.factor, c.h / c.factor}, 1e-2f);
  }
  // Out-of-range values are clamped to 0..1 and the stored field shows the clamped value.
  scaler->SetMatchWidthOrHeight(7);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
}

TEST_F(RectTransformTest, ScaledCanvasMapsScreenPointsAndFollowsTheScreen) {
  Screen::SetSize(1080, 1920);  // 1.5 x the reference
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->sceneObject().AddComponent<CanvasScaler>();
  canvas->UpdateLayout();
  Image* box = Make(*canvas, "Box", {0, 0}, {100, 100}, {100, 100});
  Image* corner = Make(*canvas, "Corner", {1, 1}, {-50, -50}, {100, 100});
  Vector3 c[4];
  box->rectTransform().GetWorldCorners(c);
  // The box covers 50 to 150 canvas units on both axes; times 1.5 that is 75 to 225 pixels.
  ExpectNear({c[0].x, c[0].y}, {75, 75});
  ExpectNear({c[2].x, c[2].y}, {225, 225});
  EXPECT_TRUE(box->rectTransform().ContainsScreenPoint({150, 150}));
  EXPECT_FALSE(box->rectTransform().ContainsScreenPoint({240, 150}));
  Vector2 local;
  ASSERT_TRUE(box->rectTransform().ScreenPointToLocalPoint({150, 180}, local));
  // Pixel (150, 180) is (100, 120) in canvas units, which is 20 above the box's pivot at (100,
  // 100). The result is in canvas units, not pixels.
  ExpectNear(local, {0, 20});
  ExpectNear({corner->transform().position().x, corner->transform().position().y}, {1005, 1845});

  // A rotated phone: the next late tick moves what is anchored to the top-right.
  Screen::SetSize(1920, 1080);
  rt_.Frame(1.0f / 60);
  rt_.Frame(1.0f / 60);
  // The scaler still matches the width, so the factor is 1920 / 720 = 2.667 although the height
  // has shrunk. The corner image stays 50 units, now 133.3 pixels, from the top and right edges.
  EXPECT_NEAR(canvas->scaleFactor(), 1920.0f / 720, 1e-4f);
  ExpectNear({corner->transform().position().x, corner->transform().position().y},
             {1920 - 50 * 1920.0f / 720, 1080 - 50 * 1920.0f / 720}, 1e-2f);
}

TEST_F(RectTransformTest, FieldsWrittenDirectlyApplyAtTheNextLateTick) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* box = Make(*canvas, "Box", {0.5f, 0.5f}, {0, 0}, {100, 100});
  // Lets the first layout settle, so the write below is a change to an element already placed.
  rt_.Frame(1.0f / 60);
  box->rectTransform().anchoredPosition = {30, -40};
  EXPECT_EQ(box->transform().localPosition().x, 0) << "not yet";
  rt_.Frame(1.0f / 60);
  ExpectNear({box->transform().localPosition().x, box->transform().localPosition().y}, {30, -40});
  // A shrunk element (a pressed scale button) is hit within its scaled rectangle only.
  box->transform().SetLocalScale({0.5f, 0.5f, 1});
  // The pivot is now at (390, 600). Half scale leaves 25 units on each side of it, so 20 is a hit
  // and 30 a miss; at full scale both would hit.
  EXPECT_TRUE(box->rectTransform().ContainsScreenPoint({360 + 30 + 20, 640 - 40}));
  EXPECT_FALSE(box->rectTransform().ContainsScreenPoint({360 + 30 + 30, 640 - 40}));
  // A zero scale cannot be inverted, so the conversion must report failure instead of dividing by
  // zero.
  box->transform().SetLocalScale({0, 0, 1});
  Vector2 local;
  EXPECT_FALSE(box->rectTransform().ScreenPointToLocalPoint({360, 640}, local));
}

}  // namespace
}  // namespace ui_test
