#pragma once
// One recorded input event and its JSON line, e.g.
//   {"frame":12,"type":"pointer_down","finger":0,"x":360,"y":200}
//   {"frame":40,"type":"mouse_press","button":"Right"}   {"frame":90,"type":"pause_changed","paused":true}
//   {"frame":50,"type":"gamepad_press","button":"South"}
//   {"frame":51,"type":"gamepad_axis","axis":"LeftX","value":0.5}
// frame is the frame that first sees the event (events fed between frames N-1 and N belong to N).
// Screen points are pixels, origin bottom-left.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/vector.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

enum class InputEventType {
  KeyPress,
  KeyRelease,
  PointerDown,
  PointerMove,
  PointerUp,
  CancelPointers,
  Text,
  TextKey,
  MousePress,
  MouseRelease,
  FocusChanged,
  PauseChanged,
  GamepadPress,
  GamepadRelease,
  GamepadAxis,
  /// Mouse wheel over the pointer's position; `value` lines, positive away from the user.
  Scroll,
};

struct InputEvent {
  /// Finger 0 is the mouse; touches take the lowest free number from 1, so real ids stay small.
  static constexpr int kMaxFinger = 255;
  /// Pixels from the origin either way: beyond any screen, and far from float overflow in the math
  /// that follows a finger.
  static constexpr double kMaxCoordinate = 1e7;
  /// Wheel lines in one event, either way (a real wheel sends a few).
  static constexpr double kMaxScrollLines = 1000;

  std::uint64_t frame = 0;
  InputEventType type = InputEventType::KeyPress;
  Key key = Key::A;                                          // KeyPress, KeyRelease
  int finger = 0;                                            // Pointer*: 0 to kMaxFinger
  Vector2 position;                                          // Pointer*
  std::string text;                                          // Text, UTF-8
  ui::TextKey textKey = ui::TextKey::Enter;                  // TextKey
  MouseButton button = MouseButton::Left;                    // MousePress, MouseRelease
  bool state = false;                                        // FocusChanged: focused; PauseChanged: paused
  GamepadButton padButton = GamepadButton::South;            // GamepadPress, GamepadRelease
  engine::GamepadAxis padAxis = engine::GamepadAxis::LeftX;  // GamepadAxis
  float value = 0;                                           // GamepadAxis: -1..1; Scroll: lines

  nlohmann::json ToJson() const;
  /// The event of one line, or nullopt with `error` saying what is wrong (a field missing, of the wrong
  /// kind or out of its range).
  static std::optional<InputEvent> FromJson(const nlohmann::json& j, std::string& error);
};

/// Feeds the event to the keyboard, the mouse, the app's focus and pause, the finger registry and the
/// current event system, as the platform layer would. Returns false (with an error line) when there is
/// no event system for a pointer or text event (the finger registry still follows the pointer).
bool DeliverInputEvent(const InputEvent& e);

/// "Space", "A", "Alpha3", ...; nullptr for a value outside the enum.
const char* KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
