// vaultline: the game's executable.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "api/analytics/firebase_logger.h"
#include "api/remote_config/remote_config_manager.h"
#include "app_window.h"
#include "audio_capture.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replayer.h"
#include "engine/platform/application.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/screen.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"
#include "engine/store/tracing_settings_store.h"
#include "game/gui/hud_layout_check.h"
#include "game/gui/screen_keys_s.h"
#include "game/install.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "name_answer.h"
#include "npbot/manager/parkour_bot_manager.h"
#include "open_screen.h"
#include "stage_start.h"

namespace {

constexpr const char* kProduct = "vaultline";
constexpr const char* kUsage =
    "usage: vaultline [options]\n"
    "  --headless         run the frame loop without a window\n"
    "  --size WxH         window (and screen) size, 540x960 unless given\n"
    "  --frames N         stop after N frames\n"
    "  --seconds S        stop after S seconds of real time\n"
    "  --screenshot FILE  write the last frame (at --frames N or --seconds S) as a PNG; headless, it is\n"
    "                     drawn offscreen. F12 in the window writes screenshot-<time>.png in the data dir\n"
    "  --realtime         pace frames by the wall clock (default when no limit is given)\n"
    "  --data-dir DIR     keep settings and logs in DIR\n"
    "  --assets DIR       read assets from DIR\n"
    "  --remote-config URL  fetch remote configuration from URL (http, https or file)\n"
    "  --analytics-url URL  also upload analytics events to URL\n"
    "  --open SCREEN      once in play, open the screen of that class name (ShopGUIS, SkinGUIS, ...)\n"
    "  --name NAME        answer the naming screen with NAME (typed and confirmed as a player would)\n"
    "  --record FILE      write the run's input events to FILE (one JSON line each)\n"
    "  --replay FILE      deliver the input events of FILE on the frames they were recorded on\n"
    "  --stage ID         once the first world has loaded, go to that stage's checkpoint (e.g. neon_city_4)\n"
    "  --store-trace FILE append every settings-store write to FILE as JSON lines, before it starts and\n"
    "                     once the store reported it kept (for crash tests)\n"
    "  --audio-capture FILE  render the mix into FILE (WAV, 48 kHz stereo float) as the game runs,\n"
    "                     instead of playing it on the sound device\n"
    "  --layout-check     print where the play screen covers its controls, leaves the screen or has a\n"
    "                     button too small to touch, at every size from 540x960 to 2400x1080; exit 1 if so\n"
    "  --help             show this text\n";

engine::Runtime* g_runtime = nullptr;

// Only asks for a quit, so that Run returns and main still finishes the capture, the screenshot
// and the log. g_runtime is null before the runtime exists and once the loop is done, and a signal
// then does nothing.
void OnSignal(int) {
  if (g_runtime) g_runtime->RequestQuit();
}

// Zero for frames and seconds means no limit, and an empty string means the option was not given.
// sizeGiven tells an explicit --size from the default, since without a window only an explicit one
// is passed to Screen.
struct Options {
  bool headless = false;
  bool realtime = false;
  std::uint64_t frames = 0;
  double seconds = 0;
  std::string dataDir;
  std::string assets;
  std::string remoteConfig;
  std::string analyticsUrl;
  std::string name;
  std::string record;
  std::string replay;
  std::string screenshot;
  std::string stage;
  std::string open;
  std::string storeTrace;
  std::string audioCapture;
  int width = 540;
  int height = 960;
  bool sizeGiven = false;
  bool layoutCheck = false;
};

// "540x960": two whole numbers of pixels, each 1..16384.
bool ParseSize(const char* text, int& width, int& height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (!end || (*end != 'x' && *end != 'X')) return false;
  const long h = std::strtol(end + 1, &end, 10);
  // The second number must run to the end of the text: "540x960px" is refused, and so is "540x",
  // which reads as height 0. The outputs are written only after these checks, so a refused size
  // leaves them alone.
  if (!end || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Accepts fractions and refuses trailing text: "1.5" passes, "12a" and "-1" do not, and a NaN
// fails the comparison with 0. out is overwritten even when the result is false.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out >= 0;
}

// Returns 0 to go on, otherwise the exit code.
int Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not read
    // it as an option. a still views the option itself, which lets the branches go on comparing
    // it.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vaultline: %s needs a value\n%s", name, kUsage);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      // Any nonzero code stops main; -1 marks help as a success, which main turns into exit code
      // 0.
      return -1;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--frames" || a == "--seconds") {
      const char* v = value(argv[i]);
      double n = 0;
      if (!v) return 2;
      if (!ParseNumber(v, n)) {
        // value() has moved i onto the number, so the option's name is one place back.
        std::fprintf(stderr, "vaultline: %s wants a number, got \"%s\"\n", argv[i - 1], v);
        return 2;
      }
      if (a == "--frames") {
        // The fraction is cut off, so 2.9 means 2 frames; 0 is the same as giving no limit.
        o.frames = static_cast<std::uint64_t>(n);
      } else {
        o.seconds = n;
      }
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return 2;
      o.dataDir = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (!v) return 2;
      o.assets = v;
    } else if (a == "--remote-config") {
      const char* v = value("--remote-config");
      if (!v) return 2;
      o.remoteConfig = v;
    } else if (a == "--analytics-url") {
      const char* v = value("--analytics-url");
      if (!v) return 2;
      o.analyticsUrl = v;
    } else if (a == "--record" || a == "--replay") {
      const char* v = value(argv[i]);
      if (!v) return 2;
      (a == "--record" ? o.record : o.replay) = v;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return 2;
      if (!ParseSize(v, o.width, o.height)) {
        std::fprintf(stderr, "vaultline: --size wants WIDTHxHEIGHT in pixels, got \"%s\"\n", v);
        return 2;
      }
      o.sizeGiven = true;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return 2;
      o.screenshot = v;
    } else if (a == "--open") {
      const char* v = value("--open");
      if (!v) return 2;
      o.open = v;
    } else if (a == "--stage") {
      const char* v = value("--stage");
      if (!v) return 2;
      o.stage = v;
    } else if (a == "--store-trace") {
      const char* v = value("--store-trace");
      if (!v) return 2;
      o.storeTrace = v;
    } else if (a == "--audio-capture") {
      const char* v = value("--audio-capture");
      if (!v) return 2;
      o.audioCapture = v;
    } else if (a == "--layout-check") {
      o.layoutCheck = true;
    } else if (a == "--name") {
      const char* v = value("--name");
      if (!v) return 2;
      o.name = v;
    } else {
      std::fprintf(stderr, "vaultline: unknown option \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // Checked after all arguments are read, since the limit may follow --screenshot on the command
  // line.
  if (!o.screenshot.empty() && o.frames == 0 && o.seconds == 0) {
    std::fputs("vaultline: --screenshot needs --frames N or --seconds S to say which frame\n", stderr);
    return 2;
  }
  return 0;
}

// The ride's end, for comparing replays: "player at exit: X Y Z" in metres; empty without a player.
std::string PlayerAtExit() {
  // Call this while the runtime still lives: it reads the player's transform and returns plain
  // text that can be logged after the scene is gone.
  const GameplayManagerS* gameplay = GameplayManagerS::Ins();
  const PlayerS* player = gameplay ? gameplay->Player() : nullptr;
  if (!player) return {};
  const engine::Vector3 p = player->transform().position();
  char line[96];
  std::snprintf(line, sizeof line, "player at exit: %.3f %.3f %.3f", p.x, p.y, p.z);
  return line;
}

// --layout-check: the play screen made fresh at every size, one line per fault; nothing is stored.
int RunLayoutCheck() {
  // Declared outside the block below so that it outlives the runtime, and detached as the current
  // store before it goes out of scope itself.
  engine::MemorySettingsStore scratch;
  engine::SettingsStore::SetCurrent(&scratch);
  int faults = 0;
  {
    engine::Runtime runtime;
    Game::Install();
    for (const std::string& line : HudLayoutCheck{}.CheckAll(runtime)) {
      std::printf("%s\n", line.c_str());
      ++faults;
    }
  }
  engine::SettingsStore::SetCurrent(nullptr);
  if (faults)
    std::printf("layout check: %d faults\n", faults);
  else
    std::printf("layout check: the HUD fits every size\n");
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int code = Parse(argc, argv, options)) return code < 0 ? 0 : code;
  // Without a limit the game runs until stopped, at the speed a player would see it.
  if (options.frames == 0 && options.seconds == 0) options.realtime = true;

  // The override has to be set before Resolve, which picks the directory that the log, the
  // settings and F12 screenshots go into.
  if (!options.dataDir.empty()) engine::DataDirectory::SetOverride(options.dataDir);
  const std::string dataDir = engine::DataDirectory::Resolve(kProduct);
  if (dataDir.empty()) {
    std::fputs("vaultline: no data directory could be used; pass --data-dir DIR\n", stderr);
    return 1;
  }
  engine::Log::OpenFile(dataDir + "/vaultline.log");
  if (!options.assets.empty()) engine::Resources::SetRoot(options.assets);
  // Leaves before settings.db is opened, so the check runs on its in-memory store and the player's
  // settings stay untouched.
  if (options.layoutCheck) return RunLayoutCheck();

  std::unique_ptr<engine::SqliteSettingsStore> store =
      engine::SqliteSettingsStore::Open(dataDir + "/settings.db");
  if (!store) {
    engine::Log::Error("vaultline: the settings store in " + dataDir + " cannot be used");
    return 1;
  }
  engine::SettingsStore::SetCurrent(store.get());
  std::unique_ptr<engine::TracingSettingsStore> tracing;
  if (!options.storeTrace.empty()) {
    // Wraps the SQLite store and takes its place as the current one. It is declared after store,
    // so it is destroyed first and never outlives what it writes to.
    tracing = engine::TracingSettingsStore::Open(*store, options.storeTrace);
    if (!tracing) {
      engine::SettingsStore::SetCurrent(nullptr);
      engine::Log::CloseFile();
      return 2;
    }
    engine::SettingsStore::SetCurrent(tracing.get());
  }
  engine::Application::SetIdentity("Vaultline", "com.vaultline.game");

  // Input outlives the runtime that uses it.
  engine::InputRecorder recorder;
  if (!options.record.empty() && !recorder.Open(options.record)) return 1;
  engine::InputReplayer replayer;
  if (!options.replay.empty()) {
    std::string error;
    if (!replayer.Load(options.replay, error)) {
      std::fprintf(stderr, "vaultline: %s\n", error.c_str());
      return 2;
    }
  }

  // The window outlives the runtime: the renderer's GL objects go with the runtime, in its context.
  std::unique_ptr<AppWindow> window;
  AppWindowOptions view;
  view.width = options.width;
  view.height = options.height;
  view.dataDir = dataDir;
  if (!options.headless) {
    std::string error;
    window = AppWindow::Open(view, recorder, error);
    if (!window) {
      const std::string line = "vaultline: no display (" + error + "); running headless";
      std::fprintf(stderr, "%s\n", line.c_str());
      engine::Log::Warning(line);
    }
  }
  // Reached with --headless or after the shown window failed. Only a screenshot needs a hidden
  // window, and here failure ends the run, because the later Screenshot call relies on window
  // being set.
  if (!window && !options.screenshot.empty()) {
    view.hidden = true;
    std::string error;
    window = AppWindow::Open(view, recorder, error);
    if (!window) {
      engine::Log::Error("vaultline: nothing to draw the screenshot with: " + error);
      engine::SettingsStore::SetCurrent(nullptr);
      engine::Log::CloseFile();
      return 1;
    }
  }
  // A hidden window sets Screen from its own drawable size; with no window at all, an explicit
  // --size has to be passed on here.
  if (!window && options.sizeGiven) engine::Screen::SetSize(options.width, options.height);

  int exitCode = 0;
  std::string exitLine;
  // Without a device (or with VL_AUDIO=off) the game plays on silent, said once.
  AudioCapture capture;
  if (options.audioCapture.empty()) {
    engine::AudioSystem::Open(engine::AudioOutput::Device);
  } else {
    std::string error;
    if (!capture.Open(options.audioCapture, error)) {
      std::fprintf(stderr, "vaultline: %s\n", error.c_str());
      engine::SettingsStore::SetCurrent(nullptr);
      engine::Log::CloseFile();
      return 2;
    }
    if (!engine::AudioSystem::Open(engine::AudioOutput::Loopback))
      engine::Log::Error("--audio-capture: no loopback output; the capture holds silence");
  }
  const bool capturing = !options.audioCapture.empty();
  {
    // This block ends the runtime before the audio system closes, the settings store is detached
    // and the log ends, so its teardown still has all three.
    engine::Runtime runtime;
    // Set before the handlers are installed, so the first signal already finds the runtime.
    g_runtime = &runtime;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Installing the game and setting the addresses come before LoadScene, so whatever the scene
    // starts finds them in place.
    Game::Install();
    API::LogEvent::FirebaseLogger::SetDataDirectory(dataDir);
    if (!options.analyticsUrl.empty())
      API::LogEvent::FirebaseLogger::SetUploadAddressOverride(options.analyticsUrl);
    if (!options.remoteConfig.empty())
      API::RemoteConfig::RemoteConfigManager::SetAddressOverride(options.remoteConfig);
    if (!engine::LoadScene("Scenes/Main")) {
      // The loop is skipped, but the normal shutdown below still runs and closes the capture and
      // the log.
      exitCode = 1;
    } else {
      if (!options.name.empty()) {
        // The fields are filled in after AddComponent and before Run, so the first frame sees
        // them. The recorder is the same one the shown window feeds, so typed answers and real
        // input land in one recording.
        auto* answer = engine::SceneObject::Create("NameAnswer")->AddComponent<NameAnswer>();
        answer->name = options.name;
        answer->recorder = &recorder;
      }
      engine::SceneObject::Create("ScreenKeys")->AddComponent<ScreenKeysS>();
      if (!options.open.empty())
        engine::SceneObject::Create("OpenScreen")->AddComponent<OpenScreen>()->screen = options.open;
      if (!options.stage.empty())
        engine::SceneObject::Create("StageStart")->AddComponent<StageStart>()->stageID = options.stage;
      engine::LoopOptions loop;
      loop.frames = options.frames;
      loop.seconds = options.seconds;
      loop.realtime = options.realtime;
      // --frames 600 alone gives deterministic loads without pacing, while giving no limit turned
      // realtime on above and so turns them off.
      loop.deterministicLoads = !options.realtime;
      // Between two frames: the one just run is shown, then the next one's input comes in.
      const bool replaying = !options.replay.empty();
      // frameCount() is 0 before the first frame, when there is nothing yet to hear or show. The
      // captures are references and stay valid because Run returns before any of them goes out of
      // scope.
      loop.beforeFrame = [&] {
        // The frame just run is heard: its share of the mix goes to the capture.
        if (capturing && engine::Time::frameCount() > 0) capture.Add(engine::Time::unscaledDeltaTime());
        if (window && !window->hidden()) {
          if (engine::Time::frameCount() > 0) window->Present(runtime);
          if (!window->PumpEvents()) runtime.RequestQuit();
        }
        if (replaying) replayer.DeliverUpcoming();
        // Writes held after a failure (a full disk) go again once a second until they are kept.
        store->RetryIfDue();
      };
      // A replay must also draw the same random numbers (tricks, sounds) as the run it repeats.
      if (!options.replay.empty()) engine::Random::InitState(1);
      const std::uint64_t frames = runtime.Run(loop);
      // The hook adds a frame's audio only when the next one is due, so the last is still owed.
      // With --frames 3 the hook adds frames 1 and 2, and this adds 3.
      if (capturing && frames > 0) capture.Add(engine::Time::unscaledDeltaTime());
      engine::Log::Info("vaultline: stopped after " + std::to_string(frames) + " frames");
      NPBot::ParkourBotManager::LogBotsAtExit();
      // window cannot be null here: without one, main would have returned when the hidden window
      // failed. The call stays inside the block because it draws with the runtime.
      if (!options.screenshot.empty() && !window->Screenshot(runtime, options.screenshot)) exitCode = 1;
      // Read while the player exists, but kept for the end of main, where it is logged after the
      // shutdown.
      if (!options.replay.empty()) exitLine = PlayerAtExit();
    }
    // Cleared before the runtime is destroyed, so a signal during teardown finds null and does
    // nothing.
    g_runtime = nullptr;
  }
  engine::AudioSystem::Close();
  if (capturing) {
    // Closed explicitly rather than left to the destructor, so that a failed write can reach the
    // exit code.
    if (capture.Close()) {
      engine::Log::Info("vaultline: audio capture of " + std::to_string(capture.frames()) + " samples in " +
                        options.audioCapture);
    } else if (exitCode == 0) {
      exitCode = 1;
    }
  }
  // The store is destroyed when main returns, so it must not stay current.
  engine::SettingsStore::SetCurrent(nullptr);
  // Last, so that it ends the log whatever the shutdown wrote.
  if (!options.replay.empty()) {
    // Also the case when the scene failed to load; the message does not change the exit code.
    if (exitLine.empty()) {
      engine::Log::Error("vaultline: no player in the scene at exit");
    } else {
      engine::Log::Info(exitLine);
    }
  }
  engine::Log::CloseFile();
  return exitCode;
}
