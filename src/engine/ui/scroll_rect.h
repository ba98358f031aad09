#pragma once
// A scroll view: dragging moves `content` inside `viewport` on the enabled axes, clamped so the content
// never leaves a gap at an edge (content smaller than the viewport stays pinned top-left). No inertia.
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
                         public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  /// Its own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Event<Vector2> onValueChanged;

  static void Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
  }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 n);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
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
