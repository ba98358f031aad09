/*
 * Tests layout groups, scrolling and JSON templates for UI components by checking where things end
 * up in canvas units, with y growing upwards. The layout tests build a small hierarchy, set fields
 * on a group, run canvas->UpdateLayout() or a runtime frame, and compare child corners with sums
 * worked out by hand. The scroll tests send pointer and wheel events through es_ and read the
 * content's anchoredPosition. The template test goes from JSON to a prototype and from there to an
 * instance, whose components are then inspected.
 */
#include "ui_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/assets/template_reader.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"

namespace ui_test {
namespace {

class LayoutTest : public UiTest {
 protected:
  // Bottom-left corner of c in canvas units. The object of c must carry a RectTransform, since the
  // lookup result is dereferenced directly.
  Vector2 CanvasMin(Component& c) { return c.GetComponent<RectTransform>()->canvasRect().min(); }
};

TEST_F(LayoutTest, LinearGroupsPlaceChildrenAndFollowChanges) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* row = Make(*canvas, "Row", {0, 0}, {200, 100}, {400, 200});  // canvas rect (0, 0)-(400, 200)
  auto* h = row->sceneObject().AddComponent<HorizontalLayoutGroup>();
  // The first two values are the horizontal margins, the last two the vertical ones. A therefore
  // starts at x = 10 and B at 10 + 50 + 5 = 65, and both hang from y = 200 - 20 = 180.
  h->padding = {10, 10, 20, 20};
  h->spacing = 5;
  Image* a = Make(*row, "A", {0.5f, 0.5f}, {0, 0}, {50, 40});
  Image* b = Make(*row, "B", {0.5f, 0.5f}, {0, 0}, {60, 80});
  canvas->UpdateLayout();
  ExpectNear(CanvasMin(*a), {10, 200 - 20 - 40});  // upper-left
  ExpectNear(CanvasMin(*b), {65, 200 - 20 - 80});
  // The block moves to the right margin at 400 - 10 = 390 while A stays left of B, so B starts at
  // 330 and A at 275. Both now stand on the bottom margin.
  h->childAlignment = TextAnchor::LowerRight;
  canvas->UpdateLayout();
  ExpectNear(CanvasMin(*b), {390 - 60, 20});
  ExpectNear(CanvasMin(*a), {390 - 60 - 5 - 50, 20});
  h->childAlignment = TextAnchor::MiddleCenter;  // block 115 wide in 380
  canvas->UpdateLayout();
  // The free width is 380 - 115 = 265, so A starts at 10 + 132.5 = 142.5. Vertically A is centred
  // by its own height and spans 80 to 120 around the row's middle.
  ExpectNear(CanvasMin(*a), {10 + (380 - 115) / 2.0f, 100 - 20});

  // A child hidden or added is laid out on the next late tick.
  rt_.Frame(1.0f / 60);
  a->sceneObject().SetActive(false);
  Image* c = Make(*row, "C", {0.5f, 0.5f}, {0, 0}, {20, 20});
  rt_.Frame(1.0f / 60);
  // Without A the block is 60 + 5 + 20 = 85 wide: a hidden child gives up its spacing as well as
  // its width. UpdateLayout() is not called here, so the frame has to do the work.
  ExpectNear(CanvasMin(*b), {10 + (380 - 85) / 2.0f, 60});
  ExpectNear(CanvasMin(*c), {10 + (380 - 85) / 2.0f + 65, 90});

  auto* column = Make(*canvas, "Column", {0, 0}, {500, 500}, {100, 300})
                     ->sceneObject()
                     .AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->childAlignment = TextAnchor::UpperCenter;
  Image* x = Make(*column, "X", {0, 0}, {0, 0}, {40, 30});
  Image* y = Make(*column, "Y", {0, 0}, {0, 0}, {60, 50});
  canvas->UpdateLayout();
  // The column covers (450, 350)-(550, 650) and fills from the top. X is inset by (100 - 40) / 2 =
  // 30 and Y by 20.
  ExpectNear(CanvasMin(*x), {450 + 30, 650 - 30});
  ExpectNear(CanvasMin(*y), {450 + 20, 650 - 30 - 10 - 50});
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* panel = Make(*canvas, "Shop", {0, 0}, {175, 150}, {350, 300});  // (0, 0)-(350, 300)
  auto* grid = panel->sceneObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {10, 5};
  grid->padding = {5, 5, 5, 5};
  std::vector<Image*> items;
  for (int i = 0; i < 5; ++i)
    items.push_back(Make(*panel, "Item" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {1, 1}));
  // The grid replaces the items' own 1 x 1 size with the cell size. Three columns need 3 * 100 + 2
  // * 10 = 320 of the 340 inner units and a fourth would need 430, so item 3 opens the second row.
  canvas->UpdateLayout();
  // 340 inner: 3 columns of 100 + 10.
  EXPECT_EQ(grid->ColumnCount(5, 340), 3);
  ExpectNear(CanvasMin(*items[0]), {5, 300 - 5 - 80});
  ExpectNear(CanvasMin(*items[2]), {5 + 220, 300 - 5 - 80});
  ExpectNear(CanvasMin(*items[3]), {5, 300 - 5 - 80 - 5 - 80});
  ExpectNear(items[4]->rectTransform().rect().size(), {100, 80});
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = TextAnchor::UpperCenter;  // block 210 wide in 340
  canvas->UpdateLayout();
  // With two columns, item 3 is the second cell of the second row. Centring leaves (340 - 210) / 2
  // = 65 on either side, so x = 5 + 65 + 110 = 180.
  ExpectNear(CanvasMin(*items[3]), {5 + 65 + 110, 300 - 5 - 165});
  grid->constraint = GridConstraint::FixedRowCount;
  grid->constraintCount = 2;
  // A fixed row count derives the columns by rounding up: 5 items in 2 rows need 3 columns.
  EXPECT_EQ(grid->ColumnCount(5, 340), 3);
}

TEST_F(LayoutTest, ScrollDragIsClampedAndNormalised) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* view = Make(*canvas, "Viewport", {0, 0}, {360, 640}, {300, 400});  // (210, 440)-(510, 840)
  view->sceneObject().AddComponent<RectMask2D>();
  Image* content = Make(*view, "Content", {0, 1}, {0, 0}, {300, 1000});
  content->rectTransform().SetPivot({0, 1});  // top-left on the viewport's top-left
  auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
  scroll->content = &content->rectTransform();
  scroll->horizontal = false;
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f) << "top shown";
  es_->PointerDown(0, {360, 500});
  es_->PointerMove(0, {360, 520});
  // Displacement counts from the press at y = 500, not from the previous move: 800 - 500 = 300.
  // Content 1000 high in a view 400 high has 600 units of travel, so the normalised position
  // becomes 1 - 300 / 600 = 0.5.
  es_->PointerMove(0, {380, 800});  // up 300: the list moves up, sideways ignored
  ExpectNear(content->rectTransform().anchoredPosition, {0, 300});
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
  es_->PointerMove(0, {360, 1500});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 600});  // bottom edge reached
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
  es_->PointerMove(0, {360, -900});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 0});  // top edge reached
  es_->PointerUp(0, {360, -900});
  EXPECT_FALSE(scroll->dragging());
  // Position 1 is the top and 0 the bottom, so 0.25 means (1 - 0.25) * 600 = 450 units of travel.
  scroll->SetNormalizedPosition({0, 0.25f});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 450});
  // A button inside the list loses its press when the list is dragged.
  auto* item = Make(*content, "Item", {0, 1}, {150, -650}, {300, 100})->sceneObject().AddComponent<Button>();
  Counter clicks;
  clicks.Watch(item->onClick);
  // With the list moved up by 450, the content's top is at 840 + 450 = 1290 and the item's centre
  // at 1290 - 650 = 640, right under this press.
  es_->PointerDown(0, {360, 640});
  EXPECT_TRUE(item->isPressed());
  es_->PointerMove(0, {360, 700});
  EXPECT_FALSE(item->isPressed());
  es_->PointerUp(0, {360, 700});
  EXPECT_EQ(clicks.n, 0);
}

TEST_F(LayoutTest, MouseWheelScrollsTheListUnderThePointerWithinItsEdges) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* view = Make(*canvas, "Viewport", {0, 0}, {360, 640}, {300, 400});  // (210, 440)-(510, 840)
  view->sceneObject().AddComponent<RectMask2D>();
  Image* content = Make(*view, "Content", {0, 1}, {0, 0}, {300, 1000});
  content->rectTransform().SetPivot({0, 1});  // top-left on the viewport's top-left
  auto* scroll = view->sceneObject().AddComponent<ScrollRect>();
  scroll->content = &content->rectTransform();
  scroll->horizontal = false;
  // Units of travel per wheel step: two steps toward the user move the content 2 * 50 = 100 up.
  // Thirty steps make 1500, well past the 600 available, so they stop at an edge.
  scroll->scrollSensitivity = 50;
  // Toward the user: further down the list, one line at a time.
  es_->Scroll({360, 500}, {0, -2});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 100});
  es_->Scroll({360, 500}, {0, 1});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 50});
  es_->Scroll({360, 500}, {0, 30});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 0});  // top edge
  es_->Scroll({360, 500}, {0, -30});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 600});  // bottom edge
  // Over nothing that scrolls, and while a finger drags the list, the wheel does nothing.
  es_->Scroll({-50, -50}, {0, 3});
  ExpectNear(content->rectTransform().anchoredPosition, {0, 600});
  es_->PointerDown(0, {360, 500});
  es_->PointerMove(0, {360, 480});
  // Read after the drag has moved the list, so the check covers the wheel alone; three steps would
  // otherwise shift the content by 150.
  const Vector2 dragged = content->rectTransform().anchoredPosition;
  es_->Scroll({360, 500}, {0, 3});
  ExpectNear(content->rectTransform().anchoredPosition, dragged);
  es_->PointerUp(0, {360, 480});
}

TEST_F(LayoutTest, TemplatesAuthorUiComponentsByFieldName) {
  // Comes before BuildResource because the template names its components by type string.
  RegisterTypes();
  const auto j = nlohmann::json::parse(R"({"name": "PlayGUIS", "components": [
      {"type": "Canvas", "sortOrder": 3}, {"type": "CanvasScaler", "matchWidthOrHeight": 1},
      {"type": "UIGroup", "alpha": 0.5}],
    "children": [
      {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
         "pivot": [0.5, 1], "sizeDelta": [0, 40]},
        {"type": "Image", "imageType": "Filled", "fillAmount": 0.3, "color": "#FF000080"}]},
      {"name": "Volume", "components": [{"type": "Slider", "maxValue": 10, "value": 12, "wholeNumbers": true,
         "direction": "TopToBottom", "targetGraphic": "Bar"}]}]})");
  std::unique_ptr<SceneObject> proto;
  std::unique_ptr<DataAsset> asset;
  std::string error;
  ASSERT_TRUE(BuildResource("GUI/PlayGUIS", "GUI/PlayGUIS.json", j, proto, asset, error)) << error;
  SceneObject* screen = Instantiate(*proto);
  ASSERT_NE(screen, nullptr);
  auto* canvas = screen->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortOrder, 3);
  auto* bar = screen->transform().Find("Bar")->GetComponent<Image>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->fillAmount, 0.3f);
  // Half from the group times 0x80 = 128 of 255 from the image's own colour, about 0.251.
  EXPECT_NEAR(bar->EffectiveAlpha(), 0.5f * 128 / 255, 1e-3f);
  // Anchored along the whole top edge with no extra width, the bar spans all 720 units and hangs
  // 40 below y = 1280.
  EXPECT_EQ(bar->rectTransform().canvasRect(), (Rect{0, 1240, 720, 40}));
  auto* slider = screen->transform().Find("Volume")->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value, 10) << "clamped with an error line";
  EXPECT_EQ(slider->direction, SliderDirection::TopToBottom);
  // The template gives only the name "Bar"; it has to resolve to the image inside this instance.
  EXPECT_EQ(slider->targetGraphic.Get(), bar);
}

}  // namespace
}  // namespace ui_test
