/*
 * Turns one finger's presses and drags into a stick vector and moves the handle to match. The
 * finger that presses first owns pointerId_ until Release. Each accepted event goes through
 * Follow, which computes input_, lets HandleInput apply the dead zone and clamp, and then places
 * the handle from the result. Snapping happens when the axes are read and leaves input_ untouched.
 */
#include "engine/input/joystick.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void Joystick::SetUp() {
  setUp_ = true;
  handleRange = std::fabs(handleRange);
  deadZone = std::fabs(deadZone);
  const Vector2 centre{0.5f, 0.5f};
  if (ui::RectTransform* bg = background.Get()) {
    bg->SetPivot(centre);
  } else {
    Log::Error("Joystick on " + name() + ": no background rectangle; the stick will not move");
  }
  if (ui::RectTransform* h = handle.Get()) {
    // With anchors and pivot centred, anchored position (0, 0) is the parent's middle, so
    // PlaceHandle can use plain offsets.
    h->SetAnchors(centre, centre);
    h->SetPivot(centre);
    h->SetAnchoredPosition({0, 0});
  } else {
    Log::Error("Joystick on " + name() + ": no handle rectangle");
  }
}

// Input (0.3, 0.9) points about 18 degrees off straight up, so the horizontal axis snaps to 0 and
// the vertical to 1; at 45 degrees both give their sign.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0) return 0;
  const float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  // Angle between the stick and straight up, 0..180 degrees.
  const Vector2 dir = input_.Normalized();
  // Rounding can push dir.y just past 1, where acos would return NaN, hence the clamp.
  const float angle = dir == Vector2{} ? 0 : std::acos(std::fmax(-1.0f, std::fmin(1.0f, dir.y))) * kRadToDeg;
  if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0 : sign;
  if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0 : sign;
  return value;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPoint) const {
  const ui::RectTransform* bg = background.Get();
  const ui::RectTransform* parent = bg && bg->parentRect() ? bg->parentRect() : &rectTransform();
  Vector2 local;
  // When the point cannot be mapped, the background's present position is returned, so a caller
  // that applies it moves nothing.
  if (!parent->ScreenPointToLocalPoint(screenPoint, local)) return bg ? bg->anchoredPosition : Vector2{};
  const ui::Rect r = parent->rect();
  const Vector2 fromCorner{local.x - r.x, local.y - r.y};
  const Vector2 anchor = bg ? bg->anchorMax : Vector2{0.5f, 0.5f};
  // In a 400 x 200 parent with the anchor at its middle, a point (300, 150) from the corner
  // becomes (100, 50).
  return fromCorner - Scale(anchor, {r.width, r.height});
}

void Joystick::Follow(Vector2 screenPoint) {
  ui::RectTransform* bg = background.Get();
  if (!bg) return;
  Vector3 c[4];
  bg->GetWorldCorners(c);
  // Corners 0 and 2 are opposite ones. They are compared directly with the screen point, so world
  // units must be pixels here.
  const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  const Vector2 pixelRadius{(c[2].x - c[0].x) / 2, (c[2].y - c[0].y) / 2};
  // A collapsed background would divide by zero; the previous input stays instead.
  if (pixelRadius.x <= 0 || pixelRadius.y <= 0) return;
  const ui::Rect r = bg->rect();
  const Vector2 radius{r.width / 2, r.height / 2};

  // A ring spanning x 100 to 300 has centre 200 and radius 100, so a finger at 250 reads 0.5.
  input_ = {(screenPoint.x - centre.x) / pixelRadius.x, (screenPoint.y - centre.y) / pixelRadius.y};
  // The unused axis is cut before the length is taken, so sideways movement cannot lift the stick
  // out of its dead zone.
  if (axisOptions == AxisOptions::Horizontal) input_.y = 0;
  if (axisOptions == AxisOptions::Vertical) input_.x = 0;
  HandleInput(input_.Magnitude(), input_.Normalized(), radius);
  PlaceHandle(radius);
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2) {
  // A length equal to deadZone still reads zero. Past it the input is not rescaled: with a dead
  // zone of 0.2, 0.25 stays 0.25.
  if (magnitude > deadZone) {
    if (magnitude > 1) input_ = normalised;
  } else {
    input_ = {};
  }
}

void Joystick::PlaceHandle(Vector2 radius) {
  if (ui::RectTransform* h = handle.Get()) h->SetAnchoredPosition(Scale(input_, radius) * handleRange);
}

void Joystick::ResetStick() {
  input_ = {};
  if (ui::RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

void Joystick::OnPointerDown(ui::PointerEventData& e) {
  // A second finger cannot take the stick from the first.
  if (pointerId_ != -1 && pointerId_ != e.pointerId) return;
  pointerId_ = e.pointerId;
  Follow(e.position);
  OnPointerDownCallBack.Invoke();
}

void Joystick::OnDrag(ui::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Follow(e.position);
  OnDragCallBack.Invoke();
}

void Joystick::OnPointerUp(ui::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Release();
}

void Joystick::Release() {
  // Listeners run before the reset and can still read the last input and activePointer().
  if (pointerId_ != -1) OnPointerUpCallBack.Invoke();
  pointerId_ = -1;
  ResetStick();
}

// If the finger stayed registered while disabled, OnPointerDown would turn away other fingers
// afterwards.
void Joystick::OnDisable() { Release(); }

}  // namespace engine
