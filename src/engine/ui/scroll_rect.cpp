/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel and positions set from
 * code. Each of these works out a target anchoredPosition and passes it to MoveContentTo, which
 * clamps it and reports a change. Clamp also runs by itself on every canvas update, and then
 * corrects the position without raising onValueChanged. One finger at a time owns a drag, and the
 * wheel is ignored until it lets go.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Null when no viewport is set and the object has no RectTransform, so callers test the result.
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return hasRectTransform() ? &rectTransform() : nullptr;
}

Vector2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = View();
  if (!c || !v) return {0, 1};
  const Rect cr = c->canvasRect(), vr = v->canvasRect();
  // The share of the hidden width that lies left of the view: content 300 wide at x -50 in a view
  // 100 wide at x 0 gives 50 / 200 = 0.25. Content that fits has nothing to scroll and would
  // divide by zero or less, so it reports the left and top ends.
  const float x = cr.width > vr.width ? (vr.xMin() - cr.xMin()) / (cr.width - vr.width) : 0;
  const float y = cr.height > vr.height ? (vr.yMin() - cr.yMin()) / (cr.height - vr.height) : 1;
  return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  RectTransform* c = content.Get();
  const RectTransform* v = View();
  if (!c || !v) return;
  const Rect cr = c->canvasRect(), vr = v->canvasRect();
  Vector2 pos = c->anchoredPosition;
  // The inverse of normalizedPosition: 0.25 with 200 hidden units puts the left edge 50 left of
  // the view's, and the position shifts by the distance from the current edge.
  if (horizontal && cr.width > vr.width) pos.x += (vr.xMin() - n.x * (cr.width - vr.width)) - cr.xMin();
  if (vertical && cr.height > vr.height) pos.y += (vr.yMin() - n.y * (cr.height - vr.height)) - cr.yMin();
  MoveContentTo(pos);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v || dragging_) return;
  // From where the finger landed, so the content stays under it across the drag threshold.
  if (!v->ScreenPointToLocalPoint(e.pressPosition, startPointer_)) return;
  dragging_ = true;
  dragFinger_ = e.pointerId;
  startContent_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!dragging_ || e.pointerId != dragFinger_ || !v || !content) return;
  Vector2 local;
  if (!v->ScreenPointToLocalPoint(e.position, local)) return;
  // Measured from the start of the drag, not from the last event, so movement lost to clamping
  // does not build up and the content meets the finger again on its way back.
  const Vector2 d = local - startPointer_;
  Vector2 pos = content->anchoredPosition;
  if (horizontal) pos.x = startContent_.x + d.x;
  if (vertical) pos.y = startContent_.y + d.y;
  MoveContentTo(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  // Another finger lifting must not end the drag.
  if (e.pointerId == dragFinger_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || dragging_) return;
  Vector2 pos = c->anchoredPosition;
  // Content moves down to bring its top into view.
  if (vertical) {
    pos.y -= e.scrollDelta.y * scrollSensitivity;
  } else if (horizontal) {
    pos.x += e.scrollDelta.y * scrollSensitivity;
  }
  // With both axes on, the two wheel deltas drive one axis each; a horizontal-only view has
  // already used the y delta above.
  if (horizontal && vertical) pos.x += e.scrollDelta.x * scrollSensitivity;
  MoveContentTo(pos);
}

void ScrollRect::MoveContentTo(Vector2 pos) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 before = c->anchoredPosition;
  c->anchoredPosition = pos;
  Clamp();
  // Compared after clamping, so pushing against an edge that is already reached raises no event.
  if (!(c->anchoredPosition == before)) {
    c->Refresh();
    onValueChanged.Invoke(normalizedPosition());
  }
}

void ScrollRect::Clamp() {
  RectTransform* c = content.Get();
  const RectTransform* v = View();
  if (!c || !v) return;
  const Rect cr = c->canvasRect(), vr = v->canvasRect();
  Vector2 d{0, 0};
  if (horizontal) {
    // Content that fits is lined up on the left whatever its position. Otherwise a gap on either
    // side is closed: content from -250 to 50 in a view from 0 to 100 moves right by 50.
    if (cr.width <= vr.width || cr.xMin() > vr.xMin()) {
      d.x = vr.xMin() - cr.xMin();
    } else if (cr.xMax() < vr.xMax()) {
      d.x = vr.xMax() - cr.xMax();
    }
  }
  if (vertical) {
    // The top is tested first here, since y grows upwards and content that fits hangs from the
    // top.
    if (cr.height <= vr.height || cr.yMax() < vr.yMax()) {
      d.y = vr.yMax() - cr.yMax();
    } else if (cr.yMin() > vr.yMin()) {
      d.y = vr.yMin() - cr.yMin();
    }
  }
  if (d.x != 0 || d.y != 0) c->anchoredPosition += d;
}

}  // namespace engine::ui
