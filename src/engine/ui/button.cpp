#include "engine/ui/button.h"

#include <algorithm>

namespace engine::ui {

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  held_.push_back(e.pointerId);
  onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  Selectable::OnPointerUp(e);
  // Only presses that were taken are released, so press and release events pair up.
  const auto it = std::find(held_.begin(), held_.end(), e.pointerId);
  if (it == held_.end()) return;
  held_.erase(it);
  onRelease.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine::ui
