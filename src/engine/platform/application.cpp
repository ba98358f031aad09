/*
 * Reads and writes app state that lives in the current runtime, with a constant default state
 * answering reads when no runtime exists. Focus and pause changes also raise events. OpenURL
 * stands apart: it hands a web address to the desktop's opener in a child process.
 */
#include "engine/platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

extern char** environ;

namespace engine {

namespace {

constexpr detail::RunState kNoRuntime{};

const detail::RunState& Run() {
  const Runtime* r = Runtime::Current();
  return r ? r->runState() : kNoRuntime;
}

}  // namespace

int Application::targetFrameRate() { return Run().targetFrameRate; }

void Application::SetTargetFrameRate(int fps) {
  if (Runtime* r = Runtime::Current()) r->runState().targetFrameRate = fps;
}

bool Application::keepScreenOn() { return Run().keepScreenOn; }

void Application::SetKeepScreenOn(bool on) {
  if (Runtime* r = Runtime::Current()) r->runState().keepScreenOn = on;
}

bool Application::isFocused() { return Run().focused; }

bool Application::isPaused() { return Run().paused; }

void Application::SetIdentity(std::string productName, std::string identifier) {
  s_.productName = std::move(productName);
  s_.identifier = std::move(identifier);
}

void Application::SetFocused(bool focused) {
  Runtime* r = Runtime::Current();
  if (!r || r->runState().focused == focused) return;
  // Stored before the event goes out, so a handler that asks isFocused sees the new value, and one
  // that sets the same value again returns early instead of recursing.
  r->runState().focused = focused;
  OnFocusChanged.Invoke(focused);
}

void Application::SetPaused(bool paused) {
  Runtime* r = Runtime::Current();
  if (!r || r->runState().paused == paused) return;
  r->runState().paused = paused;
  OnPauseChanged.Invoke(paused);
}

bool Application::OpenURL(const std::string& url) {
  // Only web addresses: anything else could make the opener run a local file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Error("OpenURL: refused a non-web address: " + url);
    return false;
  }
  Log::Info("OpenURL: " + url);
  // argv form, no shell: the address cannot become a command.
  std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Success means only that the opener was started; its exit status is not looked at, so true does
  // not prove that a page opened.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    Log::Warning("OpenURL: no xdg-open on this system; open the address by hand");
    return false;
  }
  // Reap it in the background so no zombie stays.
  std::thread([pid] {
    // The thread outlives this call, so it holds its own copy of pid.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
