/*
 * Keeps no finger state of its own: the joystick's activePointer() tells the pointer-down and
 * pointer-up handlers whose touch counts. Down moves the stick, shows it and passes the event on,
 * and the frame tick later reads the resulting direction. SetMainJoyStick is where references and
 * callback subscriptions change together. The handlers fetch the joystick through its Ref on each
 * call and do without it when there is none.
 */
#include "game/input/control_position_joy_stick.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"

using engine::Joystick;
using engine::Vector2;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

void ControlPositionJoyStick::OnCreate() {
  JoyStickParent = &RectTransform::Require(sceneObject());
  engine::Application::OnFocusChanged.Subscribe(this, &ControlPositionJoyStick::OnApplicationStateChanged);
  engine::Application::OnPauseChanged.Subscribe(this, &ControlPositionJoyStick::OnApplicationStateChanged);
  // Needs JoyStickParent from above, since the canvas is taken from it. The joystick already
  // stored goes through the same path as one switched in later.
  SetMainJoyStick(_mJoyStick.Get());
}

void ControlPositionJoyStick::Hook(Joystick& j) {
  j.OnPointerUpCallBack.Subscribe(this, &ControlPositionJoyStick::OnPointerUpCallback);
  j.OnDragCallBack.Subscribe(this, &ControlPositionJoyStick::OnDragCallback);
  j.OnPointerDownCallBack.Subscribe(this, &ControlPositionJoyStick::OnPointerDownCallback);
}

void ControlPositionJoyStick::Unhook(Joystick& j) {
  j.OnPointerUpCallBack.Unsubscribe(this, &ControlPositionJoyStick::OnPointerUpCallback);
  j.OnDragCallBack.Unsubscribe(this, &ControlPositionJoyStick::OnDragCallback);
  j.OnPointerDownCallBack.Unsubscribe(this, &ControlPositionJoyStick::OnPointerDownCallback);
}

void ControlPositionJoyStick::SetMainJoyStick(Joystick* joystick) {
  // Must come before the assignment, which drops the only handle to the old joystick and would
  // leave its callbacks hooked.
  if (Joystick* old = _mJoyStick.Get()) Unhook(*old);
  _mJoyStick = joystick;
  if (!joystick) {
    engine::Log::Error("ControlPositionJoyStick on " + name() +
                       ": no joystick to drive; steering reads only the keys");
    return;
  }
  // By lookup, not the joystick's own accessor: it may not have been created yet.
  JoyStickRect = RectTransform::Of(joystick->sceneObject());
  eventSystem = engine::ui::EventSystem::Current();
  _mCanvas = JoyStickParent ? JoyStickParent->canvas() : nullptr;
  _mCanvasRect = _mCanvas ? RectTransform::Of(_mCanvas->sceneObject()) : nullptr;
  Hook(*joystick);
  Init();
  joystick->SetUp();
  ShowJoystick(!disableWhenNotUse);
}

void ControlPositionJoyStick::ShowJoystick(bool show) {
  if (Joystick* j = _mJoyStick.Get()) j->sceneObject().SetActive(show);
}

void ControlPositionJoyStick::ReleaseJoystick() {
  if (Joystick* j = _mJoyStick.Get()) j->Release();
  if (disableWhenNotUse) ShowJoystick(false);
}

// The flag is ignored, so gaining focus or resuming lets go of the stick just as losing focus or
// pausing does.
void ControlPositionJoyStick::OnApplicationStateChanged(bool) {
  if (isActiveAndEnabled()) ReleaseJoystick();
}

void ControlPositionJoyStick::OnDisable() { ReleaseJoystick(); }

void ControlPositionJoyStick::FrameTick() {
  // Normalized() already turns a vector shorter than 0.00001 into zero.
  Vector2 move =
      Vector2{engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")}.Normalized();
  // After normalizing, the squared length is about 1 or exactly 0, so 0.1 merely tells the two
  // apart. Right and up together, (1, 1), become about (0.71, 0.71) and beat the stick.
  if (move.SqrMagnitude() < 0.1f) {
    const Joystick* j = _mJoyStick.Get();
    move = j ? j->Direction() : Vector2{};
  }
  OnChangeMoveInput.Invoke(move);
}

// Subtracts the anchor reference from the finger's point in parent space. With a parent rect at
// (-400, -300) sized 800 by 600 and both anchors at (0, 0), the reference is (-400, -300), so a
// local point of (-100, -50) gives (300, 250). On false, `out` is left untouched.
bool ControlPositionJoyStick::AnchoredPositionAt(Vector2 screenPoint, Vector2& out) const {
  const RectTransform* rect = JoyStickRect.Get();
  if (!rect) return false;
  // The area is normally the joystick's parent; the anchored position is measured in the parent.
  const RectTransform* space = rect->parentRect() ? rect->parentRect() : JoyStickParent.Get();
  Vector2 local;
  if (!space || !space->ScreenPointToLocalPoint(screenPoint, local)) return false;
  const engine::ui::Rect r = space->rect();
  const Vector2 lo{r.x + r.width * rect->anchorMin.x, r.y + r.height * rect->anchorMin.y};
  const Vector2 hi{r.x + r.width * rect->anchorMax.x, r.y + r.height * rect->anchorMax.y};
  // The pivot matters only when the anchors differ: from -400 to 400, a pivot of 0.5 gives 0.
  const Vector2 reference{lo.x + (hi.x - lo.x) * rect->pivot.x, lo.y + (hi.y - lo.y) * rect->pivot.y};
  out = local - reference;
  return true;
}

void ControlPositionJoyStick::OnPointerDown(PointerEventData& e) {
  Joystick* j = _mJoyStick.Get();
  // A second finger neither moves nor takes a stick that is held.
  if (j && j->activePointer() != -1 && j->activePointer() != e.pointerId) return;
  // Raised before the joystick check, so listeners hear of the touch even with no joystick set.
  OnStartTouch.Invoke();
  if (!j) return;
  Vector2 at;
  if (AnchoredPositionAt(e.position, at)) JoyStickRect->SetAnchoredPosition(at);
  // Shown first, so the stick is laid out where it now stands before it reads the finger.
  ShowJoystick(true);
  j->OnPointerDown(e);
}

void ControlPositionJoyStick::OnDrag(PointerEventData& e) {
  if (Joystick* j = _mJoyStick.Get()) j->OnDrag(e);
}

void ControlPositionJoyStick::OnPointerUp(PointerEventData& e) {
  Joystick* j = _mJoyStick.Get();
  // Another finger's release must neither let go of the held stick nor hide it.
  if (!j || j->activePointer() != e.pointerId) return;
  j->OnPointerUp(e);
  if (disableWhenNotUse) ShowJoystick(false);
}
