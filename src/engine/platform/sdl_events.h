#pragma once
// SDL's events as engine input, fed between frames: keys, mouse buttons, the left mouse button as
// finger 0 and touch fingers as 1, 2, ... of the pointer events, typed text and editing keys (only
// while something is selected to type into), focus, pause (minimised or in the background), the
// window's size into Screen, gamepads (opened as they connect; their buttons and left stick, the
// stick in steps of 1/100 so a resting hand does not fill recordings), and quit. Every input event goes
// through the InputRecorder, which delivers it and, while recording, writes it down. Screen points are
// drawable pixels, origin bottom-left.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/math/vector.h"

union SDL_Event;

namespace engine {

class InputRecorder;
class Window;

/// The engine key of an SDL scancode, or nullopt for one the engine has no key for.
std::optional<Key> KeyForScancode(int scancode);

class SdlEvents {
 public:
  /// `window` may be null (tests): points then map 1:1 onto Screen's size. Both must outlive this.
  /// With a window on a desktop, the keyboard counts as present (told to the runtime current at each
  /// Pump: the window is usually opened before the runtime).
  SdlEvents(InputRecorder& input, Window* window);
  ~SdlEvents();
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  /// Drains SDL's queue through Handle. Call between frames, on the main thread.
  void Pump();
  void Handle(const SDL_Event& e);

  /// The window was closed or the system asked the app to end.
  bool quitRequested() const { return quit_; }
  /// Touch fingers down now.
  int fingerCount() const { return static_cast<int>(fingers_.size()); }

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromNormalised(float x, float y) const;
  void OnKey(const SDL_Event& e, bool down);
  void OnMouseButton(const SDL_Event& e, bool down);
  void OnFinger(const SDL_Event& e);
  void OnWindow(const SDL_Event& e);
  void OnGamepadDevice(const SDL_Event& e);
  void OnGamepadButton(const SDL_Event& e, bool down);
  void OnGamepadAxis(const SDL_Event& e);
  void SetFocused(bool focused);
  void UpdatePaused();
  void ReleasePointers();
  void SyncScreenSize(int fallbackWidth, int fallbackHeight);

  InputRecorder& input_;
  Window* window_;
  bool keyboard_ = false;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool minimised_ = false;
  bool background_ = false;
  // SDL finger id -> engine finger id.
  std::vector<std::pair<std::int64_t, int>> fingers_;
  bool gamepadSystem_ = false;
  // SDL joystick instance id -> its open game controller (SDL_GameController*).
  std::vector<std::pair<std::int32_t, void*>> gamepads_;
  std::array<float, static_cast<int>(GamepadAxis::Count)> stick_{};
};

}  // namespace engine
