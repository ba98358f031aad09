#pragma once
// Base of the layout groups: places the active children of its object inside its own rectangle minus
// padding. The canvas walk calls Arrange on every late tick, before the children are placed, so added,
// removed, shown or hidden children are laid out in the same frame. Children are pinned to the top-left
// anchor; their sizes are kept (a stretched child keeps the size it had).
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  static void Reflect(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
  }
};

class LayoutGroup : public UIBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  static void Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
  }

  /// Places the children inside `own` (this element's rectangle around its pivot).
  virtual void Arrange(const Rect& own) = 0;
  /// Lays out now (normally the canvas's late tick does).
  void LayoutNow();

 protected:
  /// Active children with a RectTransform, in sibling order.
  void CollectChildren(std::vector<RectTransform*>& out) const;
  /// The child's current size within `own`.
  static Vector2 ChildSize(const RectTransform& child, const Rect& own);
  /// Puts the child's top-left corner at (left, top) from the top-left of `own`, x right, y down.
  static void PlaceChild(RectTransform& child, float left, float top, Vector2 size);
  /// The inner rectangle: `own` minus padding.
  Rect Inner(const Rect& own) const;

  std::vector<RectTransform*> scratch_;
};

}  // namespace engine::ui
