#include "app_window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/keyboard.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"

namespace {

// "screenshot-20261223-101530.png" in `dir`, with "-2", "-3", ... when one was taken this second.
std::string ScreenshotPath(const std::string& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = dir + "/screenshot-" + stamp;
  std::string path = base + ".png";
  for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
  return path;
}

// Keeps every library loaded now, the GL driver among them, until the process ends. A driver unloaded
// with its window takes the roots of what it still holds along, which leak checkers then report as
// leaks of an unknown module.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) -> int {
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<AppWindow> AppWindow::Open(const AppWindowOptions& options, engine::InputRecorder& input,
                                           std::string& error) {
  // The app stops cleanly on SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  engine::WindowOptions w;
  w.title = "Vaultline";
  w.width = options.width;
  w.height = options.height;
  w.hidden = options.hidden;
  w.resizable = !options.hidden;
  w.vsync = !options.hidden;
  std::unique_ptr<engine::Window> window = engine::Window::Create(w, error);
  if (!window && options.hidden && !SDL_getenv("SDL_VIDEODRIVER")) {
    // No display to hide a window on: draw without one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string offscreenError;
    window = engine::Window::Create(w, offscreenError);
    if (!window) error += "; offscreen driver: " + offscreenError;
  }
  if (!window) return nullptr;
  PinLoadedLibraries();
  return std::unique_ptr<AppWindow>(new AppWindow(options, std::move(window), input));
}

AppWindow::AppWindow(const AppWindowOptions& options, std::unique_ptr<engine::Window> window,
                     engine::InputRecorder& input)
    : options_(options), window_(std::move(window)) {
  if (options_.hidden) {
    engine::Screen::SetSize(widthPx(), heightPx());
  } else {
    events_ = std::make_unique<engine::SdlEvents>(input, window_.get());
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_->sdlWindow(), &mode) == 0 && mode.refresh_rate > 0)
      engine::Application::SetScreenRefreshRate(mode.refresh_rate);
    const float reported = window_->displayDpi();
    const float density = engine::Screen::DensityFromReport(reported);
    engine::Screen::SetDpi(density, density == reported);
  }
}

AppWindow::~AppWindow() = default;

bool AppWindow::PumpEvents() {
  if (!events_) return true;
  events_->Pump();
  return !events_->quitRequested();
}

bool AppWindow::Draw(engine::Runtime& runtime) {
  engine::Renderer& renderer = engine::Renderer::Of(runtime);
  renderer.SetPresentToWindow(!options_.hidden);
  return renderer.RenderFrame(widthPx(), heightPx());
}

void AppWindow::Present(engine::Runtime& runtime) {
  if (engine::Application::isPaused()) {
    // Minimised or in the background: nothing to show, and no swap to wait on.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  if (!Draw(runtime)) return;
  if (engine::Keyboard::GetKeyDown(engine::Key::F12)) {
    const std::string path = ScreenshotPath(options_.dataDir);
    if (engine::Renderer::Of(runtime).SavePng(path)) engine::Log::Info("vaultline: screenshot " + path);
  }
  window_->SwapBuffers();
}

bool AppWindow::Screenshot(engine::Runtime& runtime, const std::string& path) {
  if (!Draw(runtime) || !engine::Renderer::Of(runtime).SavePng(path)) {
    engine::Log::Error("vaultline: no screenshot written to " + path);
    return false;
  }
  engine::Log::Info("vaultline: screenshot " + path);
  // What that frame cost the renderer, for comparing builds and content.
  const engine::RenderStats& st = engine::Renderer::Of(runtime).stats();
  engine::Log::Info("vaultline: frame drawn with " + std::to_string(st.drawCalls) + " draw calls (" +
                    std::to_string(st.shadowDrawCalls) + " for shadows), " + std::to_string(st.triangles) +
                    " triangles");
  return true;
}
