/*
 * Wraps the base joystick's handling to place, show, drag and hide its background. A press puts
 * the background under the pointer, input past the threshold pulls it along, and release hides it
 * again.
 */
#include "engine/input/dynamic_joystick.h"

#include "engine/core/scene_object.h"

namespace engine {

void DynamicJoystick::SetUp() {
  // The field can also be set directly, so the setter is applied here to drop any sign.
  SetMoveThreshold(moveThreshold);
  Joystick::SetUp();
  ShowBackground(false);
}

void DynamicJoystick::OnPointerDown(ui::PointerEventData& e) {
  if (activePointer() != -1 && activePointer() != e.pointerId) return;
  if (ui::RectTransform* bg = background.Get()) {
    bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
    ShowBackground(true);
  }
  Joystick::OnPointerDown(e);
}

void DynamicJoystick::Release() {
  ShowBackground(false);
  Joystick::Release();
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius) {
  // Magnitude 1.5 with threshold 1 and radius 100 shifts the background 50 along the direction.
  if (magnitude > moveThreshold) {
    if (ui::RectTransform* bg = background.Get()) {
      const Vector2 step = normalised * (magnitude - moveThreshold);
      bg->SetAnchoredPosition(bg->anchoredPosition + Vector2{step.x * radius.x, step.y * radius.y});
    }
  }
  Joystick::HandleInput(magnitude, normalised, radius);
}

void DynamicJoystick::ShowBackground(bool show) {
  if (ui::RectTransform* bg = background.Get()) bg->sceneObject().SetActive(show);
}

}  // namespace engine
