/*
 * Turns pointer events into one visual state and shows it as a tint or a scale. The pointer
 * handlers keep two lists of finger ids, those pressing and those inside, and UpdateState derives
 * the state from them and calls Apply only when it differs. Canvas updates feed in the state of
 * the groups above, so disabling a group reaches the widget without a pointer event.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_group.h"

namespace engine::ui {

// An override has to call this, as Slider does, or an empty targetGraphic stays empty and
// ColorTint shows nothing.
void Selectable::OnUiCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && GroupState::At(sceneObject()).interactable; }

void Selectable::SetInteractable(bool on) {
  interactable = on;
  // Turning the switch on can still leave the widget Disabled, because a group above may forbid
  // interaction.
  UpdateState(IsInteractable());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  if (std::find(pressing_.begin(), pressing_.end(), e.pointerId) == pressing_.end())
    pressing_.push_back(e.pointerId);
  if (EventSystem* es = EventSystem::Current()) es->SetSelected(&sceneObject());
  UpdateState(true);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Done even when not interactable, so a finger lifted meanwhile does not stay listed as
  // pressing.
  std::erase(pressing_, e.pointerId);
  UpdateState(IsInteractable());
}

void Selectable::OnPointerEnter(PointerEventData& e) {
  if (std::find(inside_.begin(), inside_.end(), e.pointerId) == inside_.end()) inside_.push_back(e.pointerId);
  UpdateState(IsInteractable());
}

void Selectable::OnPointerExit(PointerEventData& e) {
  std::erase(inside_, e.pointerId);
  UpdateState(IsInteractable());
}

void Selectable::OnCanvasUpdate(const GroupState& groups) {
  UpdateState(interactable && groups.interactable);
}

void Selectable::OnEnable() { UpdateState(IsInteractable()); }

void Selectable::OnDisable() {
  pressing_.clear();
  inside_.clear();
  // Bypasses UpdateState, which could pick Disabled; going to Normal also undoes a pressed scale.
  Apply(SelectionState::Normal);
}

void Selectable::UpdateState(bool interactableNow) {
  SelectionState s = SelectionState::Normal;
  // The order sets the priority: Disabled beats Pressed, which beats Highlighted. A lone finger
  // that slides off while down gives Normal, and Pressed again when it returns.
  if (!interactableNow) {
    s = SelectionState::Disabled;
  } else if (isPressed()) {
    s = SelectionState::Pressed;
  } else if (!inside_.empty()) {
    s = SelectionState::Highlighted;
  }
  if (s != state_) Apply(s);
}

void Selectable::Apply(SelectionState s) {
  state_ = s;
  if (transition == Transition::ColorTint) {
    if (Graphic* g = targetGraphic.Get()) {
      // Indexed by SelectionState, so the order must match the enumerators: Pressed is 2 and picks
      // pressedColor.
      const Color c[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                         colors.disabledColor};
      g->SetTint(c[static_cast<int>(s)]);
    }
  } else if (transition == Transition::Scale) {
    Transform& t = transform();
    // scaled_ makes sure the resting scale is read only while unscaled. A resting scale of 2 goes
    // to 1.8 at the default factor and back to exactly 2.
    if (s == SelectionState::Pressed && !scaled_) {
      restScale_ = t.localScale();
      t.SetLocalScale(restScale_ * pressedScale);
      scaled_ = true;
    } else if (s != SelectionState::Pressed && scaled_) {
      t.SetLocalScale(restScale_);
      scaled_ = false;
    }
  }
}

}  // namespace engine::ui
