#pragma once
// A scroll view: dragging moves `content` inside `viewport` on the enabled axes, clamped so the content
// never leaves a gap at an edge (content smaller than the viewport stays pinned top-left). No inertia.
// The mouse wheel moves it too (scrollSensitivity units a line), except while a finger drags it.
// normalizedPosition: x 0 = left edge shown, 1 = right; y 0 = bottom shown, 1 = top.
#include "engine/assets/type_registry.h"
#include "engine/core/event.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class ScrollRect final : public UIBehaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  Ref<RectTransform> content;
  /// Its own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  /// Canvas units the content moves per wheel line.
  float scrollSensitivity = 60;
  Event<Vector2> onValueChanged;

  static void Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 n);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  /// The wheel: away from the user shows what is above (or, on a horizontal-only view, to the left).
  void OnScroll(PointerEventData& e) override;
  void OnCanvasUpdate(const GroupState&) override { Clamp(); }

 private:
  RectTransform* View() const;
  /// Moves the content by a delta in canvas units on the enabled axes, then clamps.
  void MoveContentTo(Vector2 anchoredPosition);
  void Clamp();
  bool dragging_ = false;
  int dragFinger_ = -1;
  Vector2 startPointer_;
  Vector2 startContent_;
};

}  // namespace engine::ui
