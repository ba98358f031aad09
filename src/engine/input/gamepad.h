#pragma once
// One gamepad (the first connected): its face and menu buttons with frame-stamped edges, as the
// keyboard's, and its left stick. The current runtime's; fed by the platform layer (or tests).
// The stick reads -1..1 on each axis, x to the right and y up.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class GamepadButton : std::uint8_t { South, East, West, North, Start, Back, Count };
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, Count };

class Gamepad {
 public:
  /// Below this the stick is at rest: worn sticks do not drift the rider.
  static constexpr float kDeadZone = 0.25f;

  /// Whether a gamepad is connected (the platform layer says so).
  static bool present();
  static void SetPresent(bool present);

  /// A button went down. Ignored while it is already held.
  static void Press(GamepadButton button);
  /// A button came up. Ignored when it was not held.
  static void Release(GamepadButton button);
  static bool GetButton(GamepadButton button);
  static bool GetButtonDown(GamepadButton button);
  static bool GetButtonUp(GamepadButton button);

  /// Clamped to -1..1; NaN reads as 0.
  static void SetAxis(GamepadAxis axis, float value);
  static float GetAxis(GamepadAxis axis);

  /// Buttons up and the stick at rest (presence is kept).
  static void Reset();
};

/// "South", "East", "West", "North", "Start", "Back"; nullptr outside the enum.
const char* GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
/// "LeftX", "LeftY"; nullptr outside the enum.
const char* GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace engine
