#pragma once
// Facts and requests about the running app and its device: frame-rate target, screen sleep,
// product identity, opening a web page, focus and pause. The frame-rate target, screen sleep, focus
// and pause are the current runtime's (as a new runtime has them when there is none, and setting them
// then does nothing); identity and refresh rate belong to the process and its display.
#include <string>

#include "engine/core/event.h"

namespace engine {

namespace detail {
struct ApplicationState {
  int refreshRate = 60;
  std::string productName;
  std::string identifier;
};
}  // namespace detail

class Application {
 public:
  /// Frames per second the loop aims for; 0 or less means as fast as possible (-1 at start).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Refresh rate of the screen's current mode in Hz (60 when there is no screen).
  static int screenRefreshRate() { return s_.refreshRate; }
  static void SetScreenRefreshRate(int hz) { s_.refreshRate = hz > 0 ? hz : 60; }
  /// True while the screen must never dim or sleep.
  static bool keepScreenOn();
  static void SetKeepScreenOn(bool on);

  static const std::string& productName() { return s_.productName; }
  /// Reverse-domain package identifier of the app.
  static const std::string& identifier() { return s_.identifier; }
  static void SetIdentity(std::string productName, std::string identifier);

  /// Opens a web address in the user's browser without a shell. Returns false when it cannot.
  static bool OpenURL(const std::string& url);

  /// The app has the user's input (true from start).
  static bool isFocused();
  /// The app is in the background or otherwise suspended (false from start).
  static bool isPaused();
  /// Set by the platform layer (or a replay); each raises its event only when the value changes.
  static void SetFocused(bool focused);
  static void SetPaused(bool paused);
  /// True when focus was gained, false when lost.
  static inline Event<bool> OnFocusChanged;
  /// True when the app was paused, false when resumed.
  static inline Event<bool> OnPauseChanged;

 private:
  using State = detail::ApplicationState;

  static inline State s_{};
};

}  // namespace engine
