/*
 * Turns pointer events into a pressed flag, callbacks and a click sound, while LateTick eases the
 * scale towards whatever the flag asks for. The event handlers never touch the scale themselves.
 */
#include "kodo/gui/button_scale.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "kodo/audio/audio_manager.h"

namespace KodoExtension::GUI {

void ButtonScale::OnPointerDown(engine::ui::PointerEventData& e) {
  Button::OnPointerDown(e);
  if (!IsInteractable()) return;
  OnPointerDownCallback.Invoke();
  isPressed = true;
}

void ButtonScale::OnPointerUp(engine::ui::PointerEventData& e) {
  Button::OnPointerUp(e);
  // Not tied to IsInteractable, so a button that became unusable while held still springs back.
  isPressed = false;
}

void ButtonScale::OnPointerClick(engine::ui::PointerEventData& e) {
  // A button that cannot be used does not click, so it reports nothing either.
  if (!IsInteractable()) return;
  Button::OnPointerClick(e);
  OnClickButtonCallback.Invoke(sceneObject().name());
  if (!muteClickSound) Audio::AudioManager::PlayButtonClickSFX();
}

void ButtonScale::OnDisable() {
  Button::OnDisable();
  // Otherwise a button disabled while held could still count as pressed when enabled again.
  isPressed = false;
}

engine::Transform& ButtonScale::ScaledTransform() const {
  if (transition == engine::ui::Transition::ColorTint) {
    if (engine::ui::Graphic* g = targetGraphic.Get()) return g->transform();
  }
  return transform();
}

void ButtonScale::LateTick() {
  engine::Transform& t = ScaledTransform();
  const float target = isPressed ? zoomInScale : 1.0f;
  // A fraction above 1 would overshoot the target and a negative one would move away from it. At
  // 0.5, a press takes the scale from 1 to 0.95, then 0.925, towards 0.9.
  const float step = std::clamp(zoomSpeed, 0.0f, 1.0f);
  const engine::Vector3 now = t.localScale();
  t.SetLocalScale(now + (engine::Vector3{target, target, target} - now) * step);
}

}  // namespace KodoExtension::GUI
