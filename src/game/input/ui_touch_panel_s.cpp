/*
 * Polls one finger's position and raises the difference between frames. OnPointerDown picks the
 * finger and the base position; isTouched then gates the frame tick until the finger lifts, focus
 * or pause changes, or the delayed call after a disable clears it.
 */
#include "game/input/ui_touch_panel_s.h"

#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/tween/tween_manager.h"

void UITouchPanelS::OnCreate() {
  engine::Application::OnFocusChanged.Subscribe(this, &UITouchPanelS::OnApplicationStateChanged);
  engine::Application::OnPauseChanged.Subscribe(this, &UITouchPanelS::OnApplicationStateChanged);
}

void UITouchPanelS::OnApplicationStateChanged(bool) { isTouched = false; }

void UITouchPanelS::OnDisable() {
  if (!isTouched) return;
  // The delayed call can outlive the panel, so it holds a Ref and checks it instead of using a raw
  // pointer.
  engine::Ref<UITouchPanelS> self = this;
  engine::Tweens::DelayedCall(
      kDisableClearSeconds,
      [self] {
        if (UITouchPanelS* panel = self.Get()) panel->isTouched = false;
      },
      true)
      .SetTarget(this);
}

void UITouchPanelS::OnPointerDown(engine::ui::PointerEventData& e) {
  if (isTouched && e.pointerId != touchedFingerID) return;
  resetTouch = true;
  isTouched = true;
  touchedFingerID = e.pointerId;
  // Preset from the event, so there is a usable position if the lookup writes none.
  engine::Vector2 at = e.position;
  engine::Input::TouchPosition(e.pointerId, at);
  lastTouchPosition = {at.x, at.y, 0};
}

void UITouchPanelS::OnPointerUp(engine::ui::PointerEventData& e) {
  if (e.pointerId == touchedFingerID) isTouched = false;
}

void UITouchPanelS::FrameTick() {
  if (!isTouched) return;
  engine::Vector2 at;  // a finger that is gone reads as zero
  engine::Input::TouchPosition(touchedFingerID, at);
  const engine::Vector3 now{at.x, at.y, 0};
  if (now == lastTouchPosition) return;
  const engine::Vector3 delta = now - lastTouchPosition;
  lastTouchPosition = now;
  // The base has already moved on, so the skipped step is not added to the next one. Pressed at
  // (100, 100), a move to (104, 100) raises nothing, and a further move to (110, 103) raises (6,
  // 3).
  if (resetTouch) {
    resetTouch = false;
    return;
  }
  OnChangeInput.Invoke({delta.x, delta.y});
}
