/*
 * Turns anchors, pivot, position and size into rectangles and keeps each element's Transform at
 * its pivot. Setters write fields and call Refresh, which starts the recursive Layout walk at this
 * element; Layout places the element, updates its parts, lets its layout group write the
 * children's fields, then descends. The queries compute from the fields on demand, except that
 * screen and world conversions go through the Transform and so see field changes only after a
 * walk. UI parts register through Attach and Detach, which maintain the cached pointers the walk
 * relies on.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Of(const SceneObject& object) {
  for (const auto& c : object.components()) {
    const Component& component = *c;
    // RectTransform is final, so comparing exact types misses nothing and needs no dynamic_cast.
    if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
  }
  return nullptr;
}

RectTransform& RectTransform::Require(SceneObject& object) {
  if (RectTransform* rt = Of(object)) return *rt;
  return *object.AddComponent<RectTransform>();
}

// Example: parent {-100, -50, 200, 100}, anchors 0..1, pivot 0.5, position 0 and sizeDelta (-20,
// -20) give size 180 by 80, pivot point (0, 0) and rectangle {-90, -40, 180, 80}.
Rect PlaceInParent(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 anchoredPosition,
                   Vector2 sizeDelta, Vector2* pivotPoint) {
  const Vector2 lo{parent.x + parent.width * aMin.x, parent.y + parent.height * aMin.y};
  const Vector2 hi{parent.x + parent.width * aMax.x, parent.y + parent.height * aMax.y};
  const Vector2 size = hi - lo + sizeDelta;
  const Vector2 pp{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                   lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  if (pivotPoint) *pivotPoint = pp;
  return {pp.x - size.x * pivot.x, pp.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin = v;
  Refresh();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax = v;
  Refresh();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
  Refresh();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot = v;
  Refresh();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition = v;
  Refresh();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta = v;
  Refresh();
}

// Inverse of offsetMin and offsetMax for the current pivot, so set the pivot first. With pivot
// 0.5, min (10, 10) and max (-10, -10) give sizeDelta (-20, -20) and position (0, 0).
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
  sizeDelta = max - min;
  anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
  Refresh();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
  Refresh();
}

// Looks one level up only: a parent object without a RectTransform ends the chain, even if one
// exists higher.
RectTransform* RectTransform::parentRect() const {
  const SceneObject* p = sceneObject().parent();
  return p ? Of(*p) : nullptr;
}

bool RectTransform::isRootCanvas() const { return canvas_ && !parentRect(); }

// Recurses up to a root canvas or a parentless rectangle. Without a parent there is no anchor
// span, so sizeDelta is the whole size.
Vector2 RectTransform::size() const {
  if (isRootCanvas()) return canvas_->size();
  const RectTransform* parent = parentRect();
  if (!parent) return sizeDelta;
  const Vector2 ps = parent->size();
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  // A root canvas ignores its pivot field, because Layout puts its Transform at the screen centre.
  const Vector2 p = isRootCanvas() ? Vector2{0.5f, 0.5f} : pivot;
  return {-s.x * p.x, -s.y * p.y, s.x, s.y};
}

Rect RectTransform::canvasRect() const {
  if (isRootCanvas()) {
    const Vector2 s = canvas_->size();
    return {0, 0, s.x, s.y};
  }
  const RectTransform* parent = parentRect();
  // Without a parent the anchors act on an empty rectangle at the origin, leaving just position,
  // pivot and sizeDelta.
  const Rect pr = parent ? parent->canvasRect() : Rect{};
  return PlaceInParent(pr, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
  const Rect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  // A scale this near zero on either axis cannot be inverted usefully; `local` is left unwritten.
  if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
  const Vector3 l = t.InverseTransformPoint({screenPoint.x, screenPoint.y, t.position().z});
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

// Goes on past the first canvas so that the outermost wins, and stops at the first object without
// a RectTransform.
Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
    const RectTransform* rt = Of(*o);
    if (!rt) break;
    if (rt->canvas_) found = rt->canvas_;
  }
  return found;
}

void RectTransform::Refresh() {
  if (!sceneObject().inScene()) return;
  const RectTransform* parent = parentRect();
  // The walk may start in the middle of the tree, so the parent's rectangle and the group state
  // from above are fetched here; further down, Layout passes them along.
  Layout(parent ? parent->rect() : Rect{}, parent != nullptr,
         parent ? GroupState::At(parent->sceneObject()) : GroupState{});
}

// The order matters: own rectangle first, then group state, parts, layout group and children, each
// step using what the earlier ones produced.
void RectTransform::Layout(const Rect& parentLocal, bool hasParent, GroupState groups) {
  Transform& t = transform();
  Rect own;
  if (canvas_ && !hasParent) {
    // The root canvas covers the screen: its pixels are the world units of everything under it.
    const float f = canvas_->scaleFactor();
    const Vector2 s = canvas_->size();
    own = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    // A canvas of 960 by 540 units at scale factor 2 is centred at (960, 540) in pixels. Position
    // and scale are written only when they differ, so a settled canvas leaves its Transform
    // untouched.
    const Vector3 centre{s.x * f * 0.5f, s.y * f * 0.5f, t.position().z};
    if (!(t.position() == centre)) t.SetPosition(centre);
    const Vector3 scale{f, f, 1};
    if (!(t.localScale() == scale)) t.SetLocalScale(scale);
  } else if (!hasParent) {
    own = rect();
  } else {
    Vector2 pp;
    const Rect placed =
        PlaceInParent(parentLocal, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, &pp);
    const Vector3 lp = t.localPosition();
    if (lp.x != pp.x || lp.y != pp.y) t.SetLocalPosition({pp.x, pp.y, lp.z});
    // Shifted so the pivot is at 0, the space in which the children's local positions are
    // measured.
    own = {placed.x - pp.x, placed.y - pp.y, placed.width, placed.height};
  }
  // Merged before the parts update and the children are visited, so both receive this element's
  // group state.
  if (group_) groups = groups.With(*group_);
  // By index: a part may add components or children from its update.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i]->isActiveAndEnabled()) parts_[i]->OnCanvasUpdate(groups);
  }
  // Must precede the loop below: Arrange writes only the children's fields, and their own Layout
  // turns those into Transforms in the same walk.
  if (layout_ && layout_->isActiveAndEnabled()) layout_->Arrange(own);
  for (std::size_t i = 0; i < sceneObject().children().size(); ++i) {
    const SceneObject& child = *sceneObject().children()[i];
    if (!child.activeSelf()) continue;
    if (RectTransform* c = Of(child)) c->Layout(own, true, groups);
  }
}

// The casts need a fully constructed part; from a base class constructor they would not find the
// derived type. When two parts share a kind, the last attached holds the pointer.
void RectTransform::Attach(UIBehaviour* part) {
  part->rect_ = this;
  parts_.push_back(part);
  if (auto* g = dynamic_cast<Graphic*>(part)) graphic_ = g;
  if (auto* g = dynamic_cast<UIGroup*>(part)) group_ = g;
  if (auto* l = dynamic_cast<LayoutGroup*>(part)) layout_ = l;
  if (auto* m = dynamic_cast<RectMask2D*>(part)) mask_ = m;
  if (auto* c = dynamic_cast<Canvas*>(part)) canvas_ = c;
}

void RectTransform::Detach(UIBehaviour* part) {
  std::erase(parts_, part);
  part->rect_ = nullptr;
  if (graphic_ == part) graphic_ = nullptr;
  if (group_ == part) group_ = nullptr;
  if (layout_ == part) layout_ = nullptr;
  if (mask_ == part) mask_ = nullptr;
  if (canvas_ == part) canvas_ = nullptr;
}

void RectTransform::OnDestroy() {
  // Parts outliving their rectangle (it was destroyed on its own) find none.
  for (UIBehaviour* p : parts_) p->rect_ = nullptr;
  parts_.clear();
  graphic_ = nullptr;
  group_ = nullptr;
  layout_ = nullptr;
  mask_ = nullptr;
  canvas_ = nullptr;
}

}  // namespace engine::ui
