#pragma once
// What one runtime's keyboard, mouse and fingers hold (see Keyboard, Mouse and Input, which read the
// current runtime's).
#include <utility>
#include <vector>

#include "engine/input/button_states.h"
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
};

/// The current runtime's, or nullptr when none is running.
InputDevices* CurrentInputDevices();

}  // namespace engine::detail
