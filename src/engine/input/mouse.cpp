/*
 * Forwards button presses, releases and queries to the current runtime's input devices, and
 * converts buttons to and from their names. With no runtime, presses and releases do nothing and
 * queries return false. Edges depend on the frame count passed along, as with the keyboard.
 */
#include "engine/input/mouse.h"

#include "engine/core/time.h"
#include "engine/input/input_devices.h"

namespace engine {

namespace {
// Indexed by the MouseButton value, so the order must follow the enum and each value below Count
// needs an entry.
constexpr const char* kNames[] = {"Left", "Right", "Middle"};
}  // namespace

using detail::CurrentInputDevices;

void Mouse::Press(MouseButton button) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->mouseButtons.Press(static_cast<int>(button), Time::frameCount());
}

void Mouse::Release(MouseButton button) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->mouseButtons.Release(static_cast<int>(button), Time::frameCount());
}

bool Mouse::GetButton(MouseButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->mouseButtons.Held(static_cast<int>(button));
}

bool Mouse::GetButtonDown(MouseButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->mouseButtons.Down(static_cast<int>(button), Time::frameCount());
}

bool Mouse::GetButtonUp(MouseButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->mouseButtons.Up(static_cast<int>(button), Time::frameCount());
}

void Mouse::Reset() {
  if (detail::InputDevices* d = CurrentInputDevices()) d->mouseButtons.Reset();
}

const char* MouseButtonName(MouseButton button) {
  const int i = static_cast<int>(button);
  // The range test comes before the lookup, so Count itself yields nullptr instead of reading past
  // the table.
  return i >= 0 && i < static_cast<int>(MouseButton::Count) ? kNames[i] : nullptr;
}

// The match is exact, including case: "Right" is found at index 1, "right" gives nullopt.
std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(MouseButton::Count); ++i) {
    if (name == kNames[i]) return static_cast<MouseButton>(i);
  }
  return std::nullopt;
}

}  // namespace engine
