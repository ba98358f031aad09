/*
 * Keeps a toggle's state, its check graphic and its group in step: clicks and setters end in Set,
 * which updates the graphic, stores the state, has the group switch the others off and raises the
 * event last.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (Graphic* g = graphic.Get()) g->SetEnabled(on);
  if (on == isOn) return;
  isOn = on;
  if (on) {
    if (ToggleGroup* g = group.Get()) g->NotifyOn(this);
  }
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.Get()) old->Unregister(this);
  group = g;
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    if (isOn) g->NotifyOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group.Get();
  // Without allowSwitchOff the lit toggle ignores clicks, so a click cannot leave its group with
  // none on.
  if (isOn && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group.Get()) {
    g->Register(this);
    if (isOn) g->NotifyOn(this);
  }
  if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

}  // namespace engine::ui
