#pragma once
// What the player sees: the window, with the platform's events pumped into the engine before each
// frame and the frame drawn by the runtime's renderer and shown after it; F12 writes
// "screenshot-<time>.png" into the data directory. For screenshots without a display, a hidden window
// on SDL's offscreen driver draws the frames instead, and nothing is read from it.
// Screen takes the drawable size. Owned by main; outlives the runtime it draws (the renderer's GL
// objects die with the runtime, inside this window's context).
#include <memory>
#include <string>

#include "engine/input/input_recorder.h"
#include "engine/platform/sdl_events.h"
#include "engine/platform/window.h"

namespace engine {
class Runtime;
}

struct AppWindowOptions {
  /// Screen coordinates; the drawable may have more pixels.
  int width = 540;
  int height = 960;
  /// Never shown and never read from: frames are only drawn for screenshots.
  bool hidden = false;
  /// Where F12 screenshots go.
  std::string dataDir;
};

class AppWindow {
 public:
  /// A shown window, or nullptr with `error` saying why (no display, no GL). A hidden one falls back to
  /// SDL's offscreen driver when the default driver cannot start.
  static std::unique_ptr<AppWindow> Open(const AppWindowOptions& options, engine::InputRecorder& input,
                                         std::string& error);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  bool hidden() const { return options_.hidden; }
  int widthPx() const { return window_->drawableWidth(); }
  int heightPx() const { return window_->drawableHeight(); }

  /// Before a frame: the platform's events in (none for a hidden window). False once the player
  /// closed the window.
  bool PumpEvents();
  /// After a frame: drawn and shown, and an F12 screenshot written. Nothing while minimised.
  void Present(engine::Runtime& runtime);
  /// The scene drawn as it stands and written to `path` (logged). False (logged) when it cannot be.
  bool Screenshot(engine::Runtime& runtime, const std::string& path);

 private:
  AppWindow(const AppWindowOptions& options, std::unique_ptr<engine::Window> window,
            engine::InputRecorder& input);
  bool Draw(engine::Runtime& runtime);

  AppWindowOptions options_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::SdlEvents> events_;
};
