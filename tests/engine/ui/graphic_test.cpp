/*
 * Checks two things that affect how a graphic appears: the state it inherits from the groups above
 * it, and which part of a filled image is drawn. The group test changes two nested groups on one
 * hierarchy and queries the state at the innermost label. The fill test asks a single image about
 * points given as fractions of its rectangle, with (0, 0) at the lower left.
 */
#include "ui_fixture.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace ui_test {
namespace {

class GraphicTest : public UiTest {};

TEST_F(GraphicTest, NestedGroupsCombine) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* outer = Make(*canvas, "Outer", {0.5f, 0.5f}, {0, 0}, {300, 300});
  Image* inner = Make(*outer, "Inner", {0.5f, 0.5f}, {0, 0}, {200, 200});
  Text* label = Make<Text>(*inner, "Label", {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* og = outer->sceneObject().AddComponent<UIGroup>();
  auto* ig = inner->sceneObject().AddComponent<UIGroup>();
  label->color.a = 0.5f;
  // Names starting with `o` set the outer group and those starting with `i` the inner one, apart
  // from `ignore`, which is also for the inner group.
  struct Case {
    float oa;
    bool oi, ob;
    float ia;
    bool ii, ib, ignore;
    GroupState want;
  };
  const Case cases[] = {
      {0.5f, true, true, 0.5f, true, true, false, {0.25f, true, true}},
      {1, false, true, 1, true, true, false, {1, false, true}},
      {1, true, false, 0.2f, true, true, false, {0.2f, true, false}},
      {0, false, false, 0.4f, true, true, true, {0.4f, true, true}},  // ignores what is above
      {1, true, true, 1, false, false, false, {1, false, false}},
  };
  for (const Case& c : cases) {
    og->alpha = c.oa;
    og->interactable = c.oi;
    og->blocksTouches = c.ob;
    ig->alpha = c.ia;
    ig->interactable = c.ii;
    ig->blocksTouches = c.ib;
    ig->ignoreParentGroups = c.ignore;
    // Alphas multiply and flags must hold in both groups, so 0.5 and 0.5 give 0.25. With `ignore`
    // set the outer values drop out, and 0.4 stays 0.4 under an outer alpha of 0.
    const GroupState s = GroupState::At(label->sceneObject());
    EXPECT_NEAR(s.alpha, c.want.alpha, 1e-6f);
    EXPECT_EQ(s.interactable, c.want.interactable);
    EXPECT_EQ(s.blocksTouches, c.want.blocksTouches);
    // For the first row this is 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(label->EffectiveAlpha(), 0.5f * c.want.alpha, 1e-6f) << "colour alpha x group alpha";
  }
  // A disabled group counts as absent.
  ig->ignoreParentGroups = false;
  og->SetEnabled(false);
  EXPECT_NEAR(GroupState::At(label->sceneObject()).alpha, 1, 1e-6f);
}

TEST_F(GraphicTest, FillAmountClampsAndDecidesWhatIsDrawn) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = Make(*canvas, "Bar", {0.5f, 0.5f}, {0, 0}, {200, 20});
  bar->imageType = ImageType::Filled;
  // NaN needs its own row because its comparisons are false, so a plain range check could let it
  // through.
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {std::nanf(""), 0.0f}}) {
    bar->SetFillAmount(in);
    EXPECT_EQ(bar->fillAmount, out) << in;
  }
  bar->SetFillAmount(0.25f);
  EXPECT_TRUE(bar->IsFilledAt({0.2f, 0.5f}));
  EXPECT_FALSE(bar->IsFilledAt({0.3f, 0.5f}));
  // The filled quarter now runs from x = 0.75 to 1, so 0.8 is inside and 0.7 is not.
  bar->fillOrigin = 1;  // from the right
  EXPECT_TRUE(bar->IsFilledAt({0.8f, 0.5f}));
  EXPECT_FALSE(bar->IsFilledAt({0.7f, 0.5f}));
  bar->fillMethod = FillMethod::Radial360;
  bar->fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper-right quadrant
  // Seen from the centre, (0.7, 0.9) lies about 27 degrees clockwise from the top, within the 90
  // degrees filled. Its mirror point (0.3, 0.9) is reached only at about 333 degrees, or at 27
  // when the direction is reversed.
  EXPECT_TRUE(bar->IsFilledAt({0.7f, 0.9f}));
  EXPECT_FALSE(bar->IsFilledAt({0.3f, 0.9f}));
  bar->fillClockwise = false;
  EXPECT_TRUE(bar->IsFilledAt({0.3f, 0.9f}));
  bar->imageType = ImageType::Simple;
  // A simple image ignores the fill settings, which still hold a quarter from above.
  EXPECT_TRUE(bar->IsFilledAt({0.0f, 0.0f}));
}

}  // namespace
}  // namespace ui_test
