/*
 * Opens an SDL window by trying context kinds in table order until window, context and GL function
 * table all succeed, and takes them down in reverse. Window::Create fills its object step by step,
 * so a failed attempt leaves the destructor to undo just what was reached. Windows share one
 * function table, so each remembers the generation it loaded and unloads the table only while that
 * generation is still current. After another window was in use, MakeCurrent must run before
 * further GL calls, because it also reloads a table that was dropped.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/detail/gl_api.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver keeps compiled shaders and buffers where the leak checker cannot see them;
// those reports are about the driver, not about us.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:"
         "libdbus-1.so\n";
}
#endif

namespace engine {
namespace {

// One attempt at a context: `profile` and the version numbers go to SDL, while `flavor` is what
// the caller's choice is matched against and what gl::Load receives, so they must describe the
// same GL.
struct ContextTry {
  gl::Flavor flavor;
  int profile;
  int major, minor;
  const char* name;
};

// Phones and Mesa offer GL ES 3.0; desktop drivers without ES get the same shaders on 3.3 core.
constexpr ContextTry kTries[] = {
    {gl::Flavor::Es3, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
    {gl::Flavor::Core33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
};

// SDL keeps only the latest message, so call this right after the failing call, before cleanup can
// replace it.
std::string SdlError() {
  const char* e = SDL_GetError();
  return (e && *e) ? std::string(e) : std::string("no reason given");
}

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// GetString can return null, which std::string must not be built from, so that becomes an empty
// string.
std::string GlString(GLenum which) {
  const GLubyte* s = gl::api.GetString(which);
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
  if (options.width < 1 || options.height < 1) {
    error = "Window: size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " must be at least 1x1";
    return nullptr;
  }
  // From here each early return runs the destructor, which tests what was set. The constructor is
  // private, so std::make_unique could not call it.
  std::unique_ptr<Window> w(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    error = std::string("Window: no video driver could start") +
            (wanted ? std::string(" (SDL_VIDEODRIVER=") + wanted + ")" : std::string()) + ": " + SdlError() +
            ". Without a display, set SDL_VIDEODRIVER=offscreen or run under xvfb-run";
    return nullptr;
  }
  // SDL counts subsystem starts; setting this only after success makes the destructor's quit match
  // exactly one start.
  w->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  w->videoDriver_ = driver ? driver : "";

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  std::string failures;
  for (const ContextTry& t : kTries) {
    if (options.flavor != gl::Flavor::None && options.flavor != t.flavor) continue;
    // These attributes are global to SDL and read when the window and context are created, so
    // values from an earlier try or window are cleared first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into the renderer's own target; the window only receives a copy.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // The driver's pixel format (and for some, its GL library) is fixed per window: a new one per try.
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
      failures += std::string(failures.empty() ? "" : "; ") + t.name + ": no window: " + SdlError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      // The error text is taken before SDL_DestroyWindow, which could overwrite it.
      failures += std::string(failures.empty() ? "" : "; ") + t.name + ": " + SdlError();
      SDL_DestroyWindow(window);
      continue;
    }
    std::string loadError;
    if (!gl::Load(LoadProc, t.flavor, loadError)) {
      failures += std::string(failures.empty() ? "" : "; ") + t.name + ": " + loadError;
      SDL_GL_DeleteContext(context);
      SDL_DestroyWindow(window);
      continue;
    }
    // Ownership moves to the object only once all three steps worked; failed tries destroy their
    // own window and context, leaving it empty for the next.
    w->window_ = window;
    w->context_ = context;
    w->flavor_ = t.flavor;
    w->glGeneration_ = gl::Generation();
    break;
  }
  if (!w->window_) {
    const char* wanted = options.flavor == gl::Flavor::Es3      ? "OpenGL ES 3.0"
                         : options.flavor == gl::Flavor::Core33 ? "OpenGL 3.3 core"
                                                                : "OpenGL ES 3.0 or OpenGL 3.3 core";
    error = std::string("Window: no ") + wanted + " context on video driver \"" + w->videoDriver_ +
            "\": " + failures;
    return nullptr;
  }
  // SDL_GL_CreateContext left the new context current, which these queries and the swap interval
  // need. A refused vsync does not fail creation; vsync_ just stays false.
  w->glVersion_ = GlString(GL_VERSION);
  w->glRenderer_ = GlString(GL_RENDERER);
  w->fullscreen_ = options.fullscreen;
  w->SetVsync(options.vsync);
  Log::Info("Window: " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
            " on " + w->videoDriver_ + ", " + w->glVersion_ + " (" + w->glRenderer_ + ")");
  return w;
}

Window::~Window() {
  if (context_) {
    // Another window may have loaded the table since; that one is not ours to drop.
    if (gl::Generation() == glGeneration_) gl::Unload();
    // The context goes before its window, and the video subsystem after both.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

float Window::dpiScale() const {
  const int w = width();
  // A drawable 2560 wide in a window 1280 wide gives 2; a zero width gives 1 instead of a division
  // by zero.
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

float Window::displayDpi() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  float dpi = 0;
  // The first output is the diagonal density. A negative display index, SDL's error value, ends
  // the test before it is passed on.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0;
  return dpi;
}

bool Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Window: cannot turn fullscreen ") + (on ? "on" : "off") + ": " + SdlError());
    return false;
  }
  // Changed only on success, so after a refusal fullscreen() still reports the previous mode.
  fullscreen_ = on;
  return true;
}

bool Window::SetVsync(bool on) {
  // SDL applies the interval to the current GL context, not to window_, so this window's context
  // must be current.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    // Offscreen drivers have no swap interval at all: say so once, not on every toggle.
    static bool told = false;
    if (!told) Log::Info("Window: the driver keeps its own swap interval (" + SdlError() + ")");
    told = true;
    return false;
  }
  vsync_ = on;
  return true;
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // The context is made current first because function addresses may depend on it. A table that is
  // already loaded is kept along with its generation; a reload records the new one, making this
  // window responsible for unloading it.
  if (gl::Loaded()) return;
  std::string error;
  if (gl::Load(LoadProc, flavor_, error)) {
    glGeneration_ = gl::Generation();
  } else {
    Log::Error("Window: " + error);
  }
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

unsigned int Window::sdlWindowId() const { return SDL_GetWindowID(window_); }

}  // namespace engine
