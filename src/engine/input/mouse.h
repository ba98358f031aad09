#pragma once
// The mouse buttons: held buttons and this frame's edges, fed by the platform layer (or tests).
// Edges are frame-stamped as the keyboard's are: a press fed between frames N-1 and N reads true
// for frame N only. The current runtime's, as the keyboard is; Reset() clears it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

class Mouse {
 public:
  /// A button went down. Ignored while it is already held.
  static void Press(MouseButton button);
  /// A button came up. Ignored when it was not held.
  static void Release(MouseButton button);

  static bool GetButton(MouseButton button);
  static bool GetButtonDown(MouseButton button);
  static bool GetButtonUp(MouseButton button);

  static void Reset();
};

/// "Left", "Right", "Middle"; nullptr outside the enum.
const char* MouseButtonName(MouseButton button);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);

}  // namespace engine
