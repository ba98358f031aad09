/*
 * Answers questions about the fingers on the screen by polling engine::Input on each call, keeping
 * nothing between calls.
 */
#include "kodo/geometry/gesture_extension.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace KodoExtension {

Touch GestureExtension::GetTouchByFingerID(int id) {
  Touch touch;
  // The id is written only after the position was read, so a failed read leaves fingerId at -1.
  if (engine::Input::TouchPosition(id, touch.position)) touch.fingerId = id;
  return touch;
}

engine::Vector3 GestureExtension::TouchPosition() {
  engine::Vector2 p;
  // The count is tested first so that finger 0 is not asked for when there are no touches.
  if (engine::Input::touchCount() == 0 || !engine::Input::TouchPosition(engine::Input::TouchFinger(0), p)) {
    return engine::Vector3::Zero();
  }
  return {p.x, p.y, 0};
}

bool GestureExtension::IsPointerOverUI() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  if (!events) return false;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::Vector2 p;
    if (engine::Input::TouchPosition(engine::Input::TouchFinger(i), p) && events->RaycastGraphic(p))
      return true;
  }
  return false;
}

}  // namespace KodoExtension
