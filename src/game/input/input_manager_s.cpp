#include "game/input/input_manager_s.h"

#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

InputData& InputManagerS::GetInputData(const std::string& id) { return inputDatas[id]; }

void InputManagerS::FrameTick() {
  using engine::Key;
  IsPressingUp = engine::Keyboard::GetKey(Key::Space) || IsPressing(kUp);
  IsPressingDown = engine::Mouse::GetButton(engine::MouseButton::Right) || IsPressing(kDown);
  IsPressedJump = engine::Keyboard::GetKeyDown(Key::Space) || GetInputData(kJump).IsPressDown;
}

void InputManagerS::LateTick() {
  for (auto& [id, data] : inputDatas) {
    data.IsPressUp = false;
    data.IsPressDown = false;
  }
}
