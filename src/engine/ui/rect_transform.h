#pragma once
// The rectangle of a UI element, a component beside the object's Transform.
//
// Units are canvas units (screen pixels divided by the canvas scale factor). The rectangle is placed
// in its parent RectTransform's rectangle: the anchors pick two points of the parent (fractions 0..1),
// sizeDelta is the size beyond the anchor span, and anchoredPosition moves the pivot from its anchor
// point. A root canvas's rectangle is the whole screen in canvas units.
//
// Transform rule: the Transform's local position is kept at the pivot point, relative to the parent's
// pivot, in the parent's units (for the default pivot (0.5, 0.5) that is the rectangle's centre). A
// root canvas's Transform sits at the screen centre in pixels with the scale factor as its scale, so
// world positions of UI elements are screen pixels. Setters keep the subtree in step at once; fields
// written directly (templates, tweens on the fields) are applied at the canvas's next late tick or
// Refresh(). Layout ignores local scale and rotation; hit tests and world corners honour them.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;
class Graphic;
class LayoutGroup;
class RectMask2D;
class UIBehaviour;
class UIGroup;
struct GroupState;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  static void Reflect(TypeBuilder<RectTransform>& t);

  /// The object's RectTransform, or nullptr (a cheap lookup, used by the per-frame walks).
  static RectTransform* Of(const SceneObject& object);
  /// The object's RectTransform, added when missing.
  static RectTransform& Require(SceneObject& object);

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  /// Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const {
    return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
  }
  Vector2 offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsets(Vector2 min, Vector2 max);
  /// Anchors (0, 0)..(1, 1) with zero offsets: covers the parent exactly.
  void Stretch();

  /// The parent object's RectTransform, or nullptr.
  RectTransform* parentRect() const;
  /// True for the rectangle of a canvas with no RectTransform above it: it is the whole screen.
  bool isRootCanvas() const;
  /// Own rectangle around the pivot, in own units (x, y are minus size times pivot).
  Rect rect() const;
  /// Own rectangle in the root canvas's units, origin at its bottom-left (layout only: no scale or
  /// rotation of the transforms on the way).
  Rect canvasRect() const;
  /// Bottom-left, top-left, top-right, bottom-right in world space (screen pixels under a screen canvas).
  void GetWorldCorners(Vector3 (&out)[4]) const;
  /// A screen point in own rectangle coordinates (pivot at 0). False when the element is scaled to nothing.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// Nearest canvas on this object or above it, and the root one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

  /// Brings this element's Transform and its subtree (and their layout groups) in step with the fields.
  void Refresh();

  // The UI parts on this object, kept by the parts themselves.
  Graphic* graphic() const { return graphic_; }
  UIGroup* group() const { return group_; }
  LayoutGroup* layoutGroup() const { return layout_; }
  RectMask2D* mask() const { return mask_; }
  Canvas* ownCanvas() const { return canvas_; }
  const std::vector<UIBehaviour*>& parts() const { return parts_; }

  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

 private:
  friend class UIBehaviour;
  friend class Canvas;
  void Attach(UIBehaviour* part);
  void Detach(UIBehaviour* part);
  /// Places this element in its parent's own rectangle, then its children; returns nothing, as the
  /// walk is top-down.
  void Layout(const Rect& parentLocal, bool hasParent, GroupState groups);
  Vector2 size() const;

  Graphic* graphic_ = nullptr;
  UIGroup* group_ = nullptr;
  LayoutGroup* layout_ = nullptr;
  RectMask2D* mask_ = nullptr;
  Canvas* canvas_ = nullptr;
  std::vector<UIBehaviour*> parts_;
};

/// Where a child with these settings lands inside `parent` (any coordinate space): its rectangle and,
/// through `pivotPoint`, its pivot.
Rect PlaceInParent(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                   Vector2 anchoredPosition, Vector2 sizeDelta, Vector2* pivotPoint = nullptr);

}  // namespace engine::ui
