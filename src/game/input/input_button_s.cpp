/*
 * Mirrors a button's pressed state into its manager entry. Each handler runs ButtonScale's version
 * first, so SyncPressing copies the isPressed it leaves behind. The returned entry lets the
 * pointer handlers add their edge flag, and null skips that.
 */
#include "game/input/input_button_s.h"

#include "game/input/input_manager_s.h"

InputData* InputButtonS::SyncPressing() {
  InputManagerS* manager = InputManagerS::Ins();
  if (!manager) return nullptr;
  InputData& data = manager->GetInputData(ID);
  data.IsPressing = isPressed;
  return &data;
}

void InputButtonS::OnPointerDown(engine::ui::PointerEventData& e) {
  ButtonScale::OnPointerDown(e);
  if (InputData* data = SyncPressing()) data->IsPressDown = true;
}

void InputButtonS::OnPointerUp(engine::ui::PointerEventData& e) {
  ButtonScale::OnPointerUp(e);
  if (InputData* data = SyncPressing()) data->IsPressUp = true;
}

void InputButtonS::OnDisable() {
  ButtonScale::OnDisable();
  // A hidden button no longer ticks: it must not leave its entry held.
  SyncPressing();
}

void InputButtonS::FrameTick() { SyncPressing(); }
