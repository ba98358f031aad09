#pragma once
// What one runtime's keyboard, mouse, fingers and gamepad hold (see Keyboard, Mouse, Input and
// Gamepad, which read the current runtime's).
#include <array>
#include <utility>
#include <vector>

#include "engine/input/button_states.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/vector.h"

namespace engine::detail {

struct InputDevices {
  bool keyboardPresent = false;
  ButtonStates<static_cast<int>(Key::Count)> keys;
  ButtonStates<static_cast<int>(MouseButton::Count)> mouseButtons;
  /// Fingers down, in the order they landed, with where each is now.
  std::vector<std::pair<int, Vector2>> touches;
  bool gamepadPresent = false;
  ButtonStates<static_cast<int>(GamepadButton::Count)> gamepadButtons;
  std::array<float, static_cast<int>(GamepadAxis::Count)> gamepadAxes{};
};

/// The current runtime's, or nullptr when none is running.
InputDevices* CurrentInputDevices();

}  // namespace engine::detail
