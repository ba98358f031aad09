#pragma once
// The game's window and its GL context: an SDL window with OpenGL ES 3.0 when the platform has it,
// else OpenGL 3.3 core. Creating one loads the GL function table; destroying it unloads the table.
// Works without a display under SDL's offscreen driver (SDL_VIDEODRIVER=offscreen) and under xvfb.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/gl_flavor.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title;
  /// Window size in screen coordinates (points); the drawable may have more pixels on high-DPI screens.
  int width = 1280;
  int height = 720;
  /// Never shown: for rendering into an offscreen target (tests, screenshots).
  bool hidden = false;
  /// Desktop-sized fullscreen.
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  /// None: OpenGL ES 3.0 when there is one, else OpenGL 3.3 core. Es3 or Core33: only that one.
  gl::Flavor flavor = gl::Flavor::None;
};

class Window {
 public:
  /// A window with a current GL context, or nullptr with `error` naming what is missing (no video
  /// driver or display, no GL context, GL functions) and the SDL error.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size in screen coordinates.
  int width() const;
  int height() const;
  /// Size in pixels of what GL draws into.
  int drawableWidth() const;
  int drawableHeight() const;
  /// Drawable pixels per screen coordinate (2 on a "retina" screen, 1 otherwise).
  float dpiScale() const;
  /// Dots per inch of the window's display, or 0 when the platform cannot tell (offscreen).
  float displayDpi() const;

  bool fullscreen() const { return fullscreen_; }
  /// false (logged) when the platform refuses.
  bool SetFullscreen(bool on);
  bool vsync() const { return vsync_; }
  /// false (logged once) when the driver cannot change the swap interval.
  bool SetVsync(bool on);

  gl::Flavor glFlavor() const { return flavor_; }
  /// "OpenGL ES 3.2 Mesa 22.3.6" and "llvmpipe (...)", as the driver reports them.
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }
  /// SDL's video driver in use ("x11", "wayland", "offscreen", ...).
  const std::string& videoDriver() const { return videoDriver_; }

  /// Makes this window's context current (loading the GL table again if another window unloaded it).
  void MakeCurrent();
  /// Shows what was drawn into the default framebuffer.
  void SwapBuffers();

  /// For the event pump: SDL's window id, and the window itself.
  unsigned int sdlWindowId() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  gl::Flavor flavor_ = gl::Flavor::None;
  // gl::Generation() of the table this window loaded.
  std::uint64_t glGeneration_ = 0;
  std::string glVersion_, glRenderer_, videoDriver_;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool videoStarted_ = false;
};

}  // namespace engine
