/*
 * Forwards each static call to the key state held by the current runtime's input devices, with the
 * Key value as index. Presses, releases and edge queries also pass Time::frameCount(), which ties
 * an edge to a frame. The devices are looked up anew on each call, so nothing is cached across a
 * change of runtime.
 */
#include "engine/input/keyboard.h"

#include "engine/core/time.h"
#include "engine/input/input_devices.h"

namespace engine {

using detail::CurrentInputDevices;

void Keyboard::Press(Key key) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->keys.Press(static_cast<int>(key), Time::frameCount());
}

void Keyboard::Release(Key key) {
  if (detail::InputDevices* d = CurrentInputDevices())
    d->keys.Release(static_cast<int>(key), Time::frameCount());
}

// Takes no frame number, since being held is a lasting state rather than an edge.
bool Keyboard::GetKey(Key key) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->keys.Held(static_cast<int>(key));
}

bool Keyboard::GetKeyDown(Key key) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->keys.Down(static_cast<int>(key), Time::frameCount());
}

bool Keyboard::GetKeyUp(Key key) {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->keys.Up(static_cast<int>(key), Time::frameCount());
}

bool Keyboard::present() {
  const detail::InputDevices* d = CurrentInputDevices();
  return d && d->keyboardPresent;
}

void Keyboard::SetPresent(bool present) {
  if (detail::InputDevices* d = CurrentInputDevices()) d->keyboardPresent = present;
}

// Leaves keyboardPresent alone: losing focus does not unplug the keyboard.
void Keyboard::Reset() {
  if (detail::InputDevices* d = CurrentInputDevices()) d->keys.Reset();
}

}  // namespace engine
