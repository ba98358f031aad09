// Touch targets a fingertip can hit, at fixed screen densities.
#include "kodo/gui/ui/touch_targets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/instantiate.h"
#include "engine/platform/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "screen_fixture.h"

namespace {

using KodoExtension::GUI::MinTouchPixels;

// Checks the smallest touch span computed for a screen density, then that small buttons on a
// canvas really accept touches across that span. A reported density gives nine millimetres, so 254
// dpi gives 254 * 9 / 25.4 = 90 pixels, while a guessed one gives 48 pixels per 160 dpi, so 320
// gives 96. Zero, negative and absurdly high reports fall back to 48. The fixture's tests set the
// density first, build the screen, run a frame and then raycast at pixel offsets from the centre.
TEST(TouchTargetSize, NineMillimetresAtAReportedDensityFortyEightPixelsAtTheGuessedOne) {
  const struct {
    float dpi;
    bool reported;
    float pixels;
  } cases[] = {{160, true, 56.692913f}, {254, true, 90}, {480, true, 170.07874f}, {160, false, 48},
               {320, false, 96},        {0, true, 48},   {-5, true, 48},          {1e6f, true, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + (c.reported ? " reported" : " guessed"));
    EXPECT_FLOAT_EQ(MinTouchPixels(c.dpi, c.reported), c.pixels);
  }
}

// A 720 x 1280 canvas (1 px a unit) with a 40-unit button, a 200-unit button and a 40-unit picture in
// the middle.
class TouchTargetsTest : public screen_test::ScreenFixture {
 protected:
  TouchTargetsTest() {
    // The screen's size and density are static state, so they are reset both before and after each
    // test.
    engine::Screen::Reset();
    std::ofstream(assets_ / "GUI/Targets.json") << R"({"name": "Targets", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [720, 1280]},
        {"type": "TouchTargets"}],
      "children": [
        {"name": "Small", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"},
          {"type": "Button"}]},
        {"name": "Big", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
          {"type": "Button"}]},
        {"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"}]}]})";
  }
  ~TouchTargetsTest() override { engine::Screen::Reset(); }
  void Make() {
    engine::SceneObject* proto = engine::Resources::Get().LoadTemplate("GUI/Targets");
    // A fatal assertion leaves only this helper, so callers check root themselves before using it.
    ASSERT_NE(proto, nullptr);
    root = engine::Instantiate(*proto);
    rt.Frame(screen_test::kStep);
  }
  engine::ui::Graphic* Part(const char* name) const {
    return root->transform().Find(name)->GetComponent<engine::ui::Graphic>();
  }
  /// Whether a touch this many pixels right of the screen's centre lands on the part.
  bool Hits(const char* name, float right) const {
    // The offset is in screen pixels, not canvas units, which matters once the canvas is scaled.
    const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    return Part(name)->Raycast(centre + engine::Vector2{right, 0});
  }
  engine::SceneObject* root = nullptr;
};

TEST_F(TouchTargetsTest, ASmallButtonTakesTouchesOverTheMinimumAtEachDensityAndKeepsItsLook) {
  const struct {
    float dpi, reach;  // half the minimum span, in pixels
  } cases[] = {{160, 24}, {320, 48}, {480, 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    engine::Screen::SetDpi(c.dpi, false);
    Make();
    ASSERT_NE(root, nullptr);
    // At 160 dpi the span is 48 pixels, so 23 from the centre hits although the drawn button ends
    // at 20.
    EXPECT_TRUE(Hits("Small", c.reach - 1));
    EXPECT_FALSE(Hits("Small", c.reach + 1));
    EXPECT_EQ(root->transform().Find("Small")->GetComponent<engine::ui::RectTransform>()->sizeDelta,
              (engine::Vector2{40, 40}));
    EXPECT_EQ(Part("Big")->hitMargin, (engine::Vector2{0, 0})) << "large enough already";
    EXPECT_FALSE(Hits("Picture", 21)) << "a picture is not a touch target";
    engine::SceneObject::Destroy(root);
    rt.Frame(screen_test::kStep);
  }
}

TEST_F(TouchTargetsTest, ASmallerScreenIsMeasuredAgain) {
  engine::Screen::SetDpi(160, false);
  Make();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(Hits("Small", 30));
  engine::Screen::SetSize(360, 640);  // the button now spans 20 px
  rt.Frame(screen_test::kStep);
  EXPECT_TRUE(Hits("Small", 23));
  EXPECT_FALSE(Hits("Small", 25));
  // The button lacks 48 - 20 = 28 pixels, 14 on each side, and at half scale 14 pixels are 28
  // units.
  EXPECT_FLOAT_EQ(Part("Small")->hitMargin.x, 28) << "in own units, two to a pixel";
}

}  // namespace
