/*
 * Answers polls for movement axes and finger positions from the current runtime's devices. An axis
 * is worked out from the keyboard first and the gamepad stick second. Touches live in one small
 * list that Begin, Move and EndTouch edit through Find, keeping landing order. Without a runtime,
 * axes and counts read 0 and touch changes are dropped.
 */
#include "engine/input/input.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_devices.h"
#include "engine/input/keyboard.h"

namespace engine {

namespace {

// Each direction counts once however many of its keys are held: D and RightArrow together still
// give 1, and adding A gives 0.
float Axis(Key plus, Key plusAlt, Key minus, Key minusAlt) {
  const bool up = Keyboard::GetKey(plus) || Keyboard::GetKey(plusAlt);
  const bool down = Keyboard::GetKey(minus) || Keyboard::GetKey(minusAlt);
  return static_cast<float>(up) - static_cast<float>(down);
}

// Keys win over the stick; a stick inside its dead zone reads 0.
float WithStick(float keys, GamepadAxis axis) {
  // Opposite keys that cancel also give 0 here, so the stick is then read. Its value is not
  // rescaled: 0.24 reads 0, while 0.25 reads 0.25.
  if (keys != 0) return keys;
  const float stick = Gamepad::GetAxis(axis);
  return std::fabs(stick) < Gamepad::kDeadZone ? 0.0f : stick;
}

}  // namespace

namespace detail {

InputDevices* CurrentInputDevices() {
  Runtime* runtime = Runtime::Current();
  return runtime ? &runtime->inputDevices() : nullptr;
}

}  // namespace detail

float Input::GetAxisRaw(std::string_view axisName) {
  if (axisName == "Horizontal")
    return WithStick(Axis(Key::RightArrow, Key::D, Key::LeftArrow, Key::A), GamepadAxis::LeftX);
  if (axisName == "Vertical")
    return WithStick(Axis(Key::UpArrow, Key::W, Key::DownArrow, Key::S), GamepadAxis::LeftY);
  // Polled every frame: one line per bad name is enough to find the caller.
  static std::set<std::string, std::less<>> reported;
  // The transparent comparator lets the set be searched by string_view, so a repeated bad name
  // builds no string.
  if (reported.find(axisName) == reported.end()) {
    reported.emplace(axisName);
    Log::Error("Input::GetAxisRaw: unknown axis \"" + std::string(axisName) +
               "\" (Horizontal or Vertical); it reads 0");
  }
  return 0;
}

int Input::touchCount() {
  const detail::InputDevices* d = detail::CurrentInputDevices();
  return d ? static_cast<int>(d->touches.size()) : 0;
}

int Input::TouchFinger(int index) {
  // Without a runtime touchCount() is 0, so the range test also keeps the null pointer from being
  // followed.
  return index >= 0 && index < touchCount()
             ? detail::CurrentInputDevices()->touches[static_cast<std::size_t>(index)].first
             : -1;
}

// The pointer leads into the touches vector and holds only until a touch is added or removed; use
// it at once.
Vector2* Input::Find(int finger) {
  detail::InputDevices* d = detail::CurrentInputDevices();
  if (!d) return nullptr;
  for (auto& [id, position] : d->touches) {
    if (id == finger) return &position;
  }
  return nullptr;
}

bool Input::TouchPosition(int finger, Vector2& out) {
  const Vector2* p = Find(finger);
  if (!p) return false;
  out = *p;
  return true;
}

void Input::BeginTouch(int finger, Vector2 position) {
  if (Vector2* p = Find(finger)) {
    *p = position;
    // Returning here keeps one entry per finger and its place in the landing order.
    return;
  }
  if (detail::InputDevices* d = detail::CurrentInputDevices()) d->touches.emplace_back(finger, position);
}

void Input::MoveTouch(int finger, Vector2 position) {
  if (Vector2* p = Find(finger)) *p = position;
}

void Input::EndTouch(int finger) {
  if (detail::InputDevices* d = detail::CurrentInputDevices())
    std::erase_if(d->touches, [finger](const auto& t) { return t.first == finger; });
}

void Input::Reset() {
  if (detail::InputDevices* d = detail::CurrentInputDevices()) d->touches.clear();
}

}  // namespace engine
