/*
 * Keeps one gamepad's state in the current runtime's InputDevices and answers polls from it.
 * Presses and releases are stamped with Time::frameCount() and queried against the same count, so
 * feeding and polling must share one runtime. With no runtime, setters do nothing and getters
 * return false or 0. The name functions at the end convert between enum values and text.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input_devices.h"

namespace engine {

namespace {
// Both tables are indexed by enum value, so their order and length must follow GamepadButton and
// GamepadAxis.
constexpr const char* kButtonNames[] = {"South", "East", "West", "North", "Start", "Back"};
constexpr const char* kAxisNames[] = {"LeftX", "LeftY"};
}  // namespace

using detail::CurrentInputDevices;

bool Gamepad::present() {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->gamepadPresent;
}

void Gamepad::SetPresent(bool present) {
  if (detail::InputDevices* d = CurrentInputDevices()) d->gamepadPresent = present;
}

// Fed while frameCount() is 7, the down edge is stamped 8: GetButtonDown is true during frame 8
// only, while GetButton is true at once.
void Gamepad::Press(GamepadButton button) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->gamepadButtons.Press(static_cast<int>(button), Time::frameCount());
}

void Gamepad::Release(GamepadButton button) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->gamepadButtons.Release(static_cast<int>(button), Time::frameCount());
}

bool Gamepad::GetButton(GamepadButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->gamepadButtons.Held(static_cast<int>(button));
}

bool Gamepad::GetButtonDown(GamepadButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->gamepadButtons.Down(static_cast<int>(button), Time::frameCount());
}

bool Gamepad::GetButtonUp(GamepadButton button) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->gamepadButtons.Up(static_cast<int>(button), Time::frameCount());
}

void Gamepad::SetAxis(GamepadAxis axis, float value) {
  const int i = static_cast<int>(axis);
  detail::InputDevices* d = CurrentInputDevices();
  if (!d || i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return;
  // NaN is tested first because std::clamp would hand it back unchanged.
  d->gamepadAxes[static_cast<std::size_t>(i)] = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

// Gives the stored value with no dead zone; Input::GetAxisRaw applies that.
float Gamepad::GetAxis(GamepadAxis axis) {
  const int i = static_cast<int>(axis);
  const detail::InputDevices* d = CurrentInputDevices();
  if (!d || i < 0 || i >= static_cast<int>(GamepadAxis::Count)) return 0;
  return d->gamepadAxes[static_cast<std::size_t>(i)];
}

// Clears the edge stamps as well, so a held button dropped here gives no GetButtonUp.
void Gamepad::Reset() {
  if (detail::InputDevices* d = CurrentInputDevices()) {
    d->gamepadButtons.Reset();
    d->gamepadAxes = {};
  }
}

const char* GamepadButtonName(GamepadButton button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < static_cast<int>(GamepadButton::Count) ? kButtonNames[i] : nullptr;
}

// The match is exact and case-sensitive: "south" gives nullopt.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
    if (name == kButtonNames[i]) return static_cast<GamepadButton>(i);
  }
  return std::nullopt;
}

const char* GamepadAxisName(GamepadAxis axis) {
  const int i = static_cast<int>(axis);
  return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? kAxisNames[i] : nullptr;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i) {
    if (name == kAxisNames[i]) return static_cast<GamepadAxis>(i);
  }
  return std::nullopt;
}

}  // namespace engine
