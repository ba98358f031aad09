/*
 * Each flag is an OR over its sources, so one held source is enough.
 */
#include "game/input/input_manager_s.h"

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

InputData& InputManagerS::GetInputData(const std::string& id) { return inputDatas[id]; }

void InputManagerS::FrameTick() {
  using engine::Gamepad;
  using engine::GamepadButton;
  using engine::Key;
  // The gamepad's south button is the space bar; its east button the right mouse button.
  IsPressingUp =
      engine::Keyboard::GetKey(Key::Space) || Gamepad::GetButton(GamepadButton::South) || IsPressing(kUp);
  IsPressingDown = engine::Mouse::GetButton(engine::MouseButton::Right) ||
                   Gamepad::GetButton(GamepadButton::East) || IsPressing(kDown);
  // Takes edges where the flags above take held state: Space held for ten frames sets this on the
  // first frame only, but IsPressingUp on all ten.
  IsPressedJump = engine::Keyboard::GetKeyDown(Key::Space) || Gamepad::GetButtonDown(GamepadButton::South) ||
                  GetInputData(kJump).IsPressDown;
}

void InputManagerS::LateTick() {
  // IsPressing is left alone, because the buttons keep it up to date themselves.
  for (auto& [id, data] : inputDatas) {
    data.IsPressUp = false;
    data.IsPressDown = false;
  }
}
