/*
 * Turns finger, wheel and text input into calls on the UI handler interfaces. A pointer call first
 * updates the Input touch registry, then raycasts for the topmost graphic; HandlerObject climbs
 * from that object to the nearest one with the wanted interface, and Execute calls its active
 * handlers. PointerDown keeps the press and drag targets in a Finger, PointerMove may turn the
 * press into a drag, and Release ends both and puts the Finger among the spares. Text and keys
 * skip hit testing and go to the selected object.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

template <class I>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

/// The nearest object from `from` upward with an active handler for I.
template <class I>
SceneObject* HandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->parent()) {
    if (HasHandler<I>(*o)) return o;
  }
  return nullptr;
}

/// Calls `fn` on every active handler for I on the object.
template <class I, class Fn>
void Execute(SceneObject* o, Fn&& fn) {
  if (!o) return;
  // By index: a handler may add components.
  for (std::size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) fn(*h);
  }
}

bool FiltersAccept(SceneObject& object, Vector2 p) {
  for (SceneObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<IRaycastFilter*>(c.get()); f && !f->IsRaycastLocationValid(p)) return false;
    }
  }
  return true;
}

Graphic* HitWalk(RectTransform& rt, Vector2 p, GroupState groups) {
  // The state is passed by value, so a group affects this object and its descendants but not its
  // siblings.
  if (rt.group()) groups = groups.With(*rt.group());
  // Outside the mask the whole subtree is skipped, this object's own graphic included.
  if (RectMask2D* m = rt.mask(); m && m->isActiveAndEnabled() && !rt.ContainsScreenPoint(p)) return nullptr;
  const auto& children = rt.sceneObject().children();
  // Last child first, and children before the object's own graphic, since what lies above must
  // win; the first hit ends the walk.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // activeSelf is enough here, because the walk does not descend into an inactive child.
    if (!(*it)->activeSelf()) continue;
    if (RectTransform* c = RectTransform::Of(**it)) {
      if (Graphic* g = HitWalk(*c, p, groups)) return g;
    }
  }
  Graphic* g = rt.graphic();
  // The filters come last because they climb the parent chain again; a refusal gives nullptr, and
  // the caller goes on to the next lower sibling.
  if (g && groups.blocksTouches && g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(p) &&
      FiltersAccept(rt.sceneObject(), p)) {
    return g;
  }
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
  const Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  const std::vector<EventSystem*>& enabled = runtime->enabledComponents().eventSystems;
  return enabled.empty() ? nullptr : enabled.back();
}

EventSystem& EventSystem::Ensure() {
  if (EventSystem* es = Current()) return *es;
  return *SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) listed_.Join(runtime->enabledComponents().eventSystems, this);
}

void EventSystem::OnDisable() {
  // Done before leaving the list, so this system is still listed while the release handlers run.
  CancelPointers();
  listed_.Leave(this);
}

Graphic* EventSystem::RaycastGraphic(Vector2 p) {
  Canvas::RootsTopFirst(canvases_);
  for (Canvas* c : canvases_) {
    if (!c->hasRectTransform()) continue;
    if (Graphic* g = HitWalk(c->rectTransform(), p, GroupState{})) return g;
  }
  return nullptr;
}

SceneObject* EventSystem::Raycast(Vector2 p) {
  Graphic* g = RaycastGraphic(p);
  return g ? &g->sceneObject() : nullptr;
}

EventSystem::Finger* EventSystem::Find(int fingerId) {
  for (auto& f : pointers_) {
    if (f->data.pointerId == fingerId) return f.get();
  }
  return nullptr;
}

const PointerEventData* EventSystem::pointer(int fingerId) const {
  for (const auto& f : pointers_) {
    if (f->data.pointerId == fingerId) return &f->data;
  }
  return nullptr;
}

// Compares the nearest enter-handler objects, not the graphics hit, so sliding between two
// children of one such button sends nothing. An exit handler is called only on an object that also
// has an enter handler.
void EventSystem::UpdateEntered(Finger& f, SceneObject* hit) {
  SceneObject* now = HandlerObject<IPointerEnterHandler>(hit);
  SceneObject* before = f.entered.Get();
  if (now == before) return;
  f.entered = now;
  Execute<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(f.data); });
  Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(f.data); });
}

void EventSystem::PointerDown(int fingerId, Vector2 pos) {
  // The finger registry is right before any handler runs, so handlers may read it.
  Input::BeginTouch(fingerId, pos);
  if (Finger* old = Find(fingerId)) {
    Log::Warning("EventSystem: finger " + std::to_string(fingerId) +
                 " pressed again without release; releasing it first");
    Release(*old, old->data.position, false);
  }
  if (spareFingers_.empty()) {
    pointers_.push_back(std::make_unique<Finger>());
  } else {
    pointers_.push_back(std::move(spareFingers_.back()));
    spareFingers_.pop_back();
    *pointers_.back() = Finger{};
  }
  // The list holds pointers, so this reference stays good when a handler presses another finger
  // and the vector grows.
  Finger& f = *pointers_.back();
  PointerEventData& d = f.data;
  d.pointerId = fingerId;
  d.position = d.pressPosition = pos;
  d.eligibleForClick = true;
  SceneObject* hit = Raycast(pos);
  d.hit = hit;
  UpdateEntered(f, hit);
  // Touching something that cannot take the selection clears it (an input field loses focus).
  if (HandlerObject<ISelectHandler>(hit) != selected()) SetSelected(nullptr);
  SceneObject* down = HandlerObject<IPointerDownHandler>(hit);
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Without a down handler the click handler's object takes the press, so a plain click target can
  // still match in Release.
  d.pointerPress = down ? down : HandlerObject<IPointerClickHandler>(hit);
  d.pointerDrag = HandlerObject<IDragHandler>(hit);
}

void EventSystem::PointerMove(int fingerId, Vector2 pos) {
  Input::MoveTouch(fingerId, pos);
  Finger* f = Find(fingerId);
  if (!f) return;  // a touch screen has no hover
  PointerEventData& d = f->data;
  d.delta = pos - d.position;
  d.position = pos;
  SceneObject* hit = Raycast(pos);
  d.hit = hit;
  UpdateEntered(*f, hit);
  SceneObject* drag = d.pointerDrag.Get();
  // Measured from the press point, not from the last move: with the threshold at 10, a press at
  // (100, 100) moved to (106, 108) is exactly 10 away, so the click is lost for good, even if the
  // finger returns.
  if (!d.dragging && Vector2::Distance(pos, d.pressPosition) >= pixelDragThreshold) {
    d.eligibleForClick = false;
    if (drag) {
      d.dragging = true;
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // A drag taken by someone else (a scroll view under a button) releases the press.
      SceneObject* press = d.pointerPress.Get();
      if (press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Cleared so that Release sends no second OnPointerUp and no click.
        d.pointerPress = nullptr;
      }
    }
  }
  // Read again, since OnBeginDrag gets the event data and may change the drag target. The move
  // that begins a drag also sends its first OnDrag.
  if (d.dragging && (drag = d.pointerDrag.Get())) {
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void EventSystem::PointerUp(int fingerId, Vector2 pos) {
  Input::EndTouch(fingerId);
  if (Finger* f = Find(fingerId)) Release(*f, pos, true);
}

void EventSystem::Release(Finger& f, Vector2 pos, bool allowClick) {
  PointerEventData& d = f.data;
  d.delta = pos - d.position;
  d.position = pos;
  SceneObject* hit = allowClick ? Raycast(pos) : nullptr;
  d.hit = hit;
  SceneObject* press = d.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The press target must itself be the nearest click handler under the finger. An icon with only
  // a down handler inside a button takes the press, so releasing there clicks neither.
  if (allowClick && press && d.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == press) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (SceneObject* drag = d.pointerDrag.Get(); drag && d.dragging) {
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.dragging = false;
  UpdateEntered(f, nullptr);
  // Found again: a handler may have pressed or released other fingers meanwhile.
  for (auto it = pointers_.begin(); it != pointers_.end(); ++it) {
    if (it->get() != &f) continue;
    // Kept, not destroyed, so f and references to it further up the call stack still point at a
    // live Finger.
    spareFingers_.push_back(std::move(*it));
    pointers_.erase(it);
    break;
  }
}

void EventSystem::Scroll(Vector2 screenPos, Vector2 lines) {
  if (lines.x == 0 && lines.y == 0) return;
  SceneObject* target = HandlerObject<IScrollHandler>(Raycast(screenPos));
  if (!target) return;
  PointerEventData e;
  e.position = screenPos;
  e.scrollDelta = lines;
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::CancelPointers() {
  Input::Reset();
  while (!pointers_.empty()) {
    Finger& f = *pointers_.front();
    Release(f, f.data.position, false);
  }
}

void EventSystem::SetSelected(SceneObject* object) {
  if (object == selected()) return;
  if (selecting_) {
    Log::Warning("EventSystem: selection changed from a select or deselect handler; ignored");
    return;
  }
  selecting_ = true;
  SceneObject* old = selected();
  // Set before the handlers run, so selected() already gives the new object inside OnDeselect.
  selected_ = object;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

void EventSystem::SubmitText(std::string_view utf8) {
  // Declared outside the branch because utf8 may view it until the handlers return.
  std::string repaired;
  if (!utf8::IsValid(utf8)) {
    Log::Error("EventSystem::SubmitText: text is not valid UTF-8; broken bytes replaced");
    repaired = utf8::Repair(utf8);
    utf8 = repaired;
  }
  Execute<ITextInputHandler>(selected(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::SubmitKey(TextKey key) {
  Execute<ITextInputHandler>(selected(), [&](ITextInputHandler& h) { h.OnTextKey(key); });
}

}  // namespace engine::ui
