/*
 * Checks which element a screen point hits and what a pointer's press, move and release then
 * cause. The tests build canvases with the fixture's helpers, ask RaycastGraphic directly or feed
 * PointerDown, PointerMove and PointerUp with a pointer id, and then read button counters, states
 * or a recorded event log. Canvas order, sibling order, groups, masks and filters decide the hit.
 * The hit then decides who gets the press, the drag and the click.
 */
#include "ui_fixture.h"

#include <vector>

#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_group.h"

namespace ui_test {
namespace {

class EventSystemTest : public UiTest {};

// Lets touches through a hole, as a tutorial overlay does around the taught button.
class HoleFilter final : public Component, public IRaycastFilter {
 public:
  Rect hole;
  int asked = 0;
  // Returning false inside the hole makes the filtered graphics miss there, so the search goes on
  // to whatever lies below. The counter lets a test prove that the filter was consulted at all.
  bool IsRaycastLocationValid(Vector2 p) override {
    ++asked;
    return !hole.Contains(p);
  }
};

// Records the pointer events an element receives.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  // Entries carry the pointer id only for down and up, as in "down2". Drag events are logged by
  // bare name, so the log compares order rather than positions.
  std::vector<std::string> log;
  Vector2 lastDelta;
  void OnPointerDown(PointerEventData& e) override { log.push_back("down" + std::to_string(e.pointerId)); }
  void OnPointerUp(PointerEventData& e) override { log.push_back("up" + std::to_string(e.pointerId)); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    // Only the latest delta is kept, so a test reads the movement of the last PointerMove and not
    // the distance from the press.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

TEST_F(EventSystemTest, HitOrderFollowsSortOrderThenSiblings) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  Image* a = Make(*low, "A", {0, 0}, {100, 100}, {100, 100});
  Image* b = Make(*low, "B", {0, 0}, {120, 100}, {100, 100});         // later sibling, overlaps A
  Image* child = Make(*a, "AChild", {0.5f, 0.5f}, {0, 0}, {20, 20});  // under B: B is a later sibling of A
  Image* top = Make(*high, "Top", {0, 0}, {300, 300}, {100, 100});
  // A spans x 50 to 150 and B spans 70 to 170, so x = 60 lies on A alone while x = 100 lies on
  // both.
  EXPECT_EQ(es_->RaycastGraphic({60, 100}), a);
  EXPECT_EQ(es_->RaycastGraphic({100, 100}), b) << "later sibling above, with its children";
  (void)child;
  EXPECT_EQ(es_->RaycastGraphic({300, 300}), top);
  Image* underTop = Make(*low, "UnderTop", {0, 0}, {300, 300}, {100, 100});
  EXPECT_EQ(es_->RaycastGraphic({300, 300}), top) << "higher canvas first, whatever the hierarchy";
  // The order is read again at each raycast, so changing the field alone moves the canvas behind
  // the other one.
  high->sortOrder = -1;
  EXPECT_EQ(es_->RaycastGraphic({300, 300}), underTop);
  // Not a target: inactive, disabled, raycastTarget off.
  underTop->raycastTarget = false;
  EXPECT_EQ(es_->RaycastGraphic({300, 300}), top);
  top->SetEnabled(false);
  EXPECT_EQ(es_->RaycastGraphic({300, 300}), nullptr);
  // Hiding B uncovers A and its child at the same point, and the child wins because children lie
  // above their parent.
  b->sceneObject().SetActive(false);
  EXPECT_EQ(es_->RaycastGraphic({100, 100}), child) << "with B hidden, A's child is above A";
  EXPECT_EQ(es_->RaycastGraphic({500, 1000}), nullptr);
}

TEST_F(EventSystemTest, GroupsAndMasksDecideWhoCatchesTouches) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* below = MakeButton(*canvas, "Below", {200, 200});
  Image* overlay = Make(*canvas, "Overlay", {0, 0}, {200, 200}, {400, 400});
  Counter clicks;
  clicks.Watch(below->onClick);
  auto* group = overlay->sceneObject().AddComponent<UIGroup>();

  // A closing screen: not interactable, still blocking, so nothing below reacts.
  group->interactable = false;
  // The overlay spans 0 to 400 on both axes and so covers the button. A group that is not
  // interactable still catches the touch.
  Tap(0, {200, 200});
  EXPECT_EQ(clicks.n, 0);
  // Not blocking: the overlay is transparent to touches.
  group->blocksTouches = false;
  Tap(0, {200, 200});
  EXPECT_EQ(clicks.n, 1);
  // A child that ignores its parents' groups blocks again.
  Image* inner = Make(*overlay, "Inner", {0.5f, 0.5f}, {0, 0}, {50, 50});
  // Ignoring parent groups cuts this child off from the overlay's blocksTouches = false, so it can
  // be hit although the overlay around it cannot.
  inner->sceneObject().AddComponent<UIGroup>()->ignoreParentGroups = true;
  EXPECT_EQ(es_->RaycastGraphic({200, 200}), inner);

  // A mask clips its subtree to its rectangle.
  Image* view = Make(*canvas, "View", {0, 0}, {600, 600}, {100, 100});
  // The item's centre is at (600, 800), outside View, which spans 550 to 650. Without a mask a
  // child can be hit beyond its parent's rectangle.
  Image* inside = Make(*view, "Item", {0.5f, 0.5f}, {0, 200}, {100, 100});
  EXPECT_EQ(es_->RaycastGraphic({600, 800}), inside);
  view->sceneObject().AddComponent<RectMask2D>();
  EXPECT_EQ(es_->RaycastGraphic({600, 800}), nullptr);
}

TEST_F(EventSystemTest, FilterHookPassesTouchesThroughAHole) {
  Canvas* game = MakeCanvas("Game", 0);
  Button* taught = MakeButton(*game, "Taught", {360, 640});
  Button* other = MakeButton(*game, "Other", {100, 100});
  Canvas* tutorial = MakeCanvas("Tutorial", 10);
  Image* dark = Make(*tutorial, "Dark", {0, 0}, {0, 0}, {0, 0});
  dark->rectTransform().Stretch();
  auto* filter = tutorial->sceneObject().AddComponent<HoleFilter>();  // on a parent of the overlay
  // The hole spans x 310 to 410 and y 590 to 690. It contains the taught button's centre at (360,
  // 640) but not the other button at (100, 100).
  filter->hole = {310, 590, 100, 100};
  Counter taughtClicks, otherClicks;
  taughtClicks.Watch(taught->onClick);
  otherClicks.Watch(other->onClick);
  Tap(0, {360, 640});
  Tap(0, {100, 100});
  EXPECT_EQ(taughtClicks.n, 1);
  EXPECT_EQ(otherClicks.n, 0) << "blocked outside the hole";
  EXPECT_GT(filter->asked, 0);
  filter->SetEnabled(false);  // a disabled filter does not filter: the overlay catches everything
  Tap(0, {360, 640});
  EXPECT_EQ(taughtClicks.n, 1);
}

TEST_F(EventSystemTest, ClickNeedsSameButtonAndNoDragBeyondThreshold) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* a = MakeButton(*canvas, "A", {200, 200});
  Button* b = MakeButton(*canvas, "B", {400, 200});
  Counter ca, cb, pressA, releaseA;
  ca.Watch(a->onClick);
  cb.Watch(b->onClick);
  pressA.Watch(a->onPress);
  releaseA.Watch(a->onRelease);

  es_->PointerDown(0, {200, 200});
  EXPECT_EQ(a->state(), SelectionState::Pressed);
  // The offset (5, 3) is about 5.8 px long, so the press still counts as a tap.
  es_->PointerMove(0, {205, 203});  // within 10 px
  es_->PointerUp(0, {205, 203});
  EXPECT_EQ(ca.n, 1);
  EXPECT_EQ(a->state(), SelectionState::Normal);

  es_->PointerDown(0, {200, 200});
  es_->PointerMove(0, {230, 200});  // beyond the threshold, still on A
  // Once the threshold was passed the press stays a drag, even though the finger is released
  // exactly where it went down.
  es_->PointerUp(0, {200, 200});    // and back
  EXPECT_EQ(ca.n, 1) << "a dragged press does not click";

  es_->PointerDown(0, {200, 200});
  es_->PointerUp(0, {400, 200});  // released on another button
  EXPECT_EQ(ca.n, 1);
  EXPECT_EQ(cb.n, 0);
  // Press and release fire for each of the three presses, whether or not a click follows, so a
  // listener can rely on them as a pair.
  EXPECT_EQ(pressA.n, 3);
  EXPECT_EQ(releaseA.n, 3);

  a->SetInteractable(false);
  EXPECT_EQ(a->state(), SelectionState::Disabled);
  Tap(0, {200, 200});
  EXPECT_EQ(ca.n, 1);
  EXPECT_EQ(pressA.n, 3);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtons) {
  Canvas* canvas = MakeCanvas("Canvas");
  Button* jump = MakeButton(*canvas, "Jump", {600, 200});
  Button* fly = MakeButton(*canvas, "Fly", {600, 400});
  Counter cj, cf;
  cj.Watch(jump->onClick);
  cf.Watch(fly->onClick);
  // The ids 3 and 7 are neither consecutive nor zero-based, so pointers must be looked up by id
  // and not used as array positions.
  es_->PointerDown(3, {600, 200});
  es_->PointerDown(7, {600, 400});
  EXPECT_TRUE(jump->isPressed());
  EXPECT_TRUE(fly->isPressed());
  EXPECT_EQ(es_->pointerCount(), 2);
  es_->PointerUp(7, {600, 400});
  EXPECT_TRUE(jump->isPressed()) << "releasing one finger leaves the other's press";
  EXPECT_FALSE(fly->isPressed());
  EXPECT_EQ(cf.n, 1);
  es_->PointerUp(3, {600, 200});
  EXPECT_EQ(cj.n, 1);
  // A finger sliding off its button leaves it unpressed and does not click.
  es_->PointerDown(1, {600, 200});
  es_->PointerMove(1, {600, 260});
  EXPECT_FALSE(jump->isPressed());
  es_->PointerUp(1, {600, 260});
  EXPECT_EQ(cj.n, 1);
}

TEST_F(EventSystemTest, DragGoesToTheNearestDragHandlerWithDeltas) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* area = Make(*canvas, "TouchArea", {0, 0}, {200, 200}, {400, 400});
  Image* knob = Make(*area, "Knob", {0.5f, 0.5f}, {0, 0}, {50, 50});
  // The recorder sits on the parent and the knob has no handler, so events must climb from the
  // graphic that was hit to the nearest ancestor that handles them.
  auto* rec = area->sceneObject().AddComponent<Recorder>();
  es_->PointerDown(2, {200, 200});  // lands on the knob; its parent handles
  // 4 px from the press is within the threshold, so this move logs nothing. The next one is 15 px
  // away and logs both "begin" and "drag".
  es_->PointerMove(2, {204, 200});
  es_->PointerMove(2, {215, 200});
  es_->PointerMove(2, {225, 210});
  // The delta runs from the previous position (215, 200) to (225, 210), not from the press
  // position.
  ExpectNear(rec->lastDelta, {10, 10});
  ASSERT_NE(es_->pointer(2), nullptr);
  EXPECT_TRUE(es_->pointer(2)->dragging);
  ExpectNear(es_->pointer(2)->pressPosition, {200, 200});
  es_->PointerUp(2, {225, 210});
  // The release comes before the end of the drag, so a handler that clears its state on pointer up
  // must still cope with OnEndDrag.
  EXPECT_EQ(rec->log, (std::vector<std::string>{"down2", "begin", "drag", "drag", "up2", "end"}));
  EXPECT_EQ(es_->pointer(2), nullptr);
  (void)knob;
  // Cancelling (the app paused) releases without a click.
  es_->PointerDown(4, {200, 200});
  es_->CancelPointers();
  // No drag had begun, so "up4" is the last entry and no "end" follows it.
  EXPECT_EQ(rec->log.back(), "up4");
  EXPECT_EQ(es_->pointerCount(), 0);
}

}  // namespace
}  // namespace ui_test
