// The recorded rides of tests/fixtures/rides replayed headless (no drawing) through the game as shipped:
// the main scene with its screens, services and opponents, a fresh progress store with the player named,
// one frame of 1/60 s after another, each timed as this thread's CPU time.
//   BM_RideFrames/N: ride N as recorded. Counters: frames, worstMicros (the costliest frame),
//     worstFrame (its number), framesOver2ms, and the same two after the start sequence
//     (worstMicrosAfterStart, framesOver2msAfterStart), when the first world is in place and the play
//     screen opens.
//   BM_TransitionFrames: the first ride, tapping revive on the death screen once it shows, then the ride
//     to the world's gate. Per kind of transition frame, the worst one's cost (<kind>Micros) and the
//     heap allocations made in it (<kind>Allocations): death (the frame the rider dies), deathScreen
//     (it opens), revive (the tap and the rider back), stageClear (the stage-clear screen opens or
//     closes), worldSwap (every frame from the gate to the second world in place), and the swap's
//     frames together (worldSwapTotalMicros, with worldSwapFrames). The run fails when one kind never
//     happened.
// A transition frame's target is 2 ms of work; the counters show each figure as measured.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "api/analytics/firebase_logger.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_replayer.h"
#include "engine/store/memory_settings_store.h"
#include "game/datas/settings_store_keys_s.h"
#include "game/gui/app_manager_s.h"
#include "game/gui/rip_gui_s.h"
#include "game/install.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/stage_manager_s.h"
#include "kodo/gui/gui_controller.h"
#include "play_scene.h"

namespace {

using bench_scene::ThreadSeconds;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetSeconds = 0.002;
const char* const kRides[] = {"neon_city_first_stages.jsonl", "neon_city_6_to_the_gate.jsonl"};

std::string RidesDir() {
  if (const char* dir = std::getenv("VL_TEST_FIXTURES"); dir && *dir) return std::string(dir) + "/rides";
  return VL_RIDES_DIR;
}

KodoExtension::GUI::BaseGUI* Screen(const char* name) {
  auto* gui = KodoExtension::GUI::GUIController::Ins();
  if (!gui) return nullptr;
  for (const auto& [screen, ref] : gui->instantiatedGUIs) {
    if (screen == name) return ref.Get();
  }
  return nullptr;
}
bool IsOpen(const char* name) {
  const KodoExtension::GUI::BaseGUI* screen = Screen(name);
  return screen && screen->sceneObject().activeInHierarchy();
}
PlayerS* Player() { return GameplayManagerS::Ins() ? GameplayManagerS::Ins()->Player() : nullptr; }

/// Runs one queued action inside the next frame, as a tap on a button would.
class Tap : public engine::Component {
 public:
  std::function<void()> action;
  void FrameTick() override {
    if (!action) return;
    std::function<void()> a = std::move(action);
    action = nullptr;
    a();
  }
};

/// What was true after a frame, and what the frame cost.
struct FrameRecord {
  double seconds = 0;
  long allocations = 0;
  bool started = false;  // the start sequence had completed
  bool alive = false;
  bool deathScreen = false;
  bool stageClear = false;
  bool loadingWorld = false;
  std::size_t worldsLoaded = 0;
  bool tapped = false;  // a queued tap ran in it
};

struct RideResult {
  std::vector<FrameRecord> frames;
  std::vector<std::string> errors;
  std::string failure;
};

/// Replays `file` in a fresh game. `reviveOnDeathScreen`: once the death screen has shown for half a
/// second, its revive (or, when not offered, skip) button is tapped inside a frame.
RideResult Ride(const std::string& file, bool reviveOnDeathScreen, int unlockedStages = 1) {
  RideResult result;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vl_bench_rides_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  API::LogEvent::FirebaseLogger::SetDataDirectory(dir.string());
  Game::Install();
  engine::MemorySettingsStore store;
  engine::SettingsStore::SetCurrent(&store);
  store.SetString(SettingsStoreKeysS::UserName, "Rider");
  for (int i = 2; i <= unlockedStages; ++i)
    store.SetInt("FEATURE_UNLOCKED_neon_city_" + std::to_string(i), 1);
  engine::Log::SetStderr(false);
  const int sink = engine::Log::AddSink([&result](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) result.errors.emplace_back(line);
  });
  std::size_t worldsLoaded = 0;
  auto loaded = StageManagerS::OnLoadWorldComplete.Subscribe([&](WorldDataS*) { ++worldsLoaded; });
  {
    engine::InputReplayer replay;
    std::string error;
    if (!replay.Load(RidesDir() + "/" + file, error)) {
      result.failure = error;
    } else {
      engine::Runtime rt;
      if (!engine::LoadScene("Scenes/Main")) {
        result.failure = "the main scene did not load";
      } else {
        Tap* tap = engine::SceneObject::Create("Bench Tap")->AddComponent<Tap>();
        const std::uint64_t frames = replay.lastFrame() + 60;
        result.frames.reserve(frames);
        int deathScreenFrames = 0;
        bool tapQueued = false;
        for (std::uint64_t f = 0; f < frames; ++f) {
          rt.resources().FinishReadsInFlight();
          replay.DeliverUpcoming();
          const bool queued = static_cast<bool>(tap->action);
          FrameRecord r;
          {
            // VL_ALLOC_TRACE with VL_RIDE_TRACE_FRAME=N: where frame N (counted from 1) allocates.
            const char* traced = std::getenv("VL_RIDE_TRACE_FRAME");
            bench_support::WarmFrame counted(traced && std::strtoull(traced, nullptr, 10) == f + 1);
            const double t0 = ThreadSeconds();
            rt.Frame(kFrame);
            r.seconds = ThreadSeconds() - t0;
            r.allocations = counted.Made();
          }
          const PlayerS* player = Player();
          r.started = AppManagerS::Ins() && AppManagerS::Ins()->IsLoaded;
          r.alive = player && player->IsAlive();
          r.deathScreen = IsOpen("RipGUIS");
          r.stageClear = IsOpen("ClearStageGUIS");
          r.loadingWorld = StageManagerS::Ins() && StageManagerS::Ins()->IsLoadingWorld();
          r.worldsLoaded = worldsLoaded;
          r.tapped = queued && !tap->action;
          result.frames.push_back(r);
          // VL_RIDE_TRACE: every frame over half a millisecond, on stderr.
          if (std::getenv("VL_RIDE_TRACE") && r.seconds > 0.0005)
            std::fprintf(stderr, "frame %zu: %.0f us, %ld allocations, started %d\n", result.frames.size(),
                         r.seconds * 1e6, r.allocations, r.started);
          // And where a world load starts and ends, to compare builds frame by frame.
          if (std::getenv("VL_RIDE_TRACE") && result.frames.size() > 1 &&
              result.frames[result.frames.size() - 2].loadingWorld != r.loadingWorld)
            std::fprintf(stderr, "frame %zu: world load %s\n", result.frames.size(),
                         r.loadingWorld ? "starts" : "ends");
          deathScreenFrames = r.deathScreen ? deathScreenFrames + 1 : 0;
          if (reviveOnDeathScreen && !tapQueued && deathScreenFrames >= 30) {
            tapQueued = true;
            auto* rip = dynamic_cast<RipGUIS*>(Screen("RipGUIS"));
            tap->action = [rip] {
              engine::ui::Button* revive = rip->reviveButton.Get();
              if (revive && revive->sceneObject().activeInHierarchy()) {
                rip->Revive();
              } else {
                rip->Skip();
              }
            };
          }
        }
      }
    }
  }
  StageManagerS::OnLoadWorldComplete.Unsubscribe(loaded);
  engine::Log::RemoveSink(sink);
  engine::SettingsStore::SetCurrent(nullptr);
  API::LogEvent::FirebaseLogger::SetDataDirectory("");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return result;
}

void BM_RideFrames(benchmark::State& state) {
  const std::string file = kRides[state.range(0)];
  RideResult ride;
  for (auto _ : state) {
    ride = Ride(file, false, state.range(0) == 1 ? 6 : 1);
    double total = 0;
    for (const FrameRecord& r : ride.frames) total += r.seconds;
    state.SetIterationTime(total);
  }
  if (!ride.failure.empty() || ride.frames.empty()) {
    state.SkipWithError(ride.failure.empty() ? "no frame ran" : ride.failure.c_str());
    return;
  }
  double worst = 0, worstAfter = 0;
  std::size_t worstAt = 0, worstAfterAt = 0;
  int over = 0, overAfter = 0;
  for (std::size_t i = 0; i < ride.frames.size(); ++i) {
    const FrameRecord& r = ride.frames[i];
    if (r.seconds > worst) worst = r.seconds, worstAt = i;
    over += r.seconds > kBudgetSeconds;
    // From the frame the play screen opens: the ride proper.
    if (i > 0 && ride.frames[i - 1].started) {
      if (r.seconds > worstAfter) worstAfter = r.seconds, worstAfterAt = i;
      overAfter += r.seconds > kBudgetSeconds;
    }
  }
  state.SetLabel(file);
  state.counters["frames"] = static_cast<double>(ride.frames.size());
  state.counters["worstMicros"] = worst * 1e6;
  state.counters["worstFrame"] = static_cast<double>(worstAt + 1);
  state.counters["framesOver2ms"] = over;
  state.counters["worstMicrosAfterStart"] = worstAfter * 1e6;
  state.counters["worstFrameAfterStart"] = static_cast<double>(worstAfterAt + 1);
  state.counters["framesOver2msAfterStart"] = overAfter;
  if (!ride.errors.empty()) state.SkipWithError(("the ride logged: " + ride.errors.front()).c_str());
}
BENCHMARK(BM_RideFrames)->DenseRange(0, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TransitionFrames(benchmark::State& state) {
  struct Worst {
    double seconds = -1;
    long allocations = 0;
  };
  std::map<std::string, Worst> worst;
  std::vector<std::string> errors;
  std::string failure;
  double swapTotal = 0;
  int swapFrames = 0;
  for (auto _ : state) {
    worst.clear();
    swapTotal = 0;
    swapFrames = 0;
    double total = 0;
    auto note = [&](const char* kind, const FrameRecord& r) {
      Worst& w = worst[kind];
      if (r.seconds > w.seconds) w = {r.seconds, r.allocations};
    };
    RideResult first = Ride(kRides[0], true);
    RideResult gate = Ride(kRides[1], false, 6);
    for (const RideResult* ride : {&first, &gate}) {
      if (failure.empty()) failure = ride->failure;
      errors.insert(errors.end(), ride->errors.begin(), ride->errors.end());
      const std::vector<FrameRecord>& f = ride->frames;
      for (std::size_t i = 1; i < f.size(); ++i) {
        const FrameRecord &was = f[i - 1], &now = f[i];
        total += now.seconds;
        if (was.alive && !now.alive) note("death", now);
        if (!was.deathScreen && now.deathScreen) note("deathScreen", now);
        if (now.tapped || (!was.alive && now.alive && was.started)) note("revive", now);
        if (was.stageClear != now.stageClear) note("stageClear", now);
        // The gate: every frame from the load's start to the frame after the second world is in place.
        const bool swapping = now.worldsLoaded >= 1 && (now.loadingWorld || was.loadingWorld) && was.started;
        if (swapping) {
          note("worldSwap", now);
          swapTotal += now.seconds;
          ++swapFrames;
        }
      }
    }
    state.SetIterationTime(total);
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  for (const char* kind : {"death", "deathScreen", "revive", "stageClear", "worldSwap"}) {
    const auto it = worst.find(kind);
    if (it == worst.end()) {
      state.SkipWithError((std::string("no ") + kind + " frame happened in the rides").c_str());
      return;
    }
    state.counters[std::string(kind) + "Micros"] = it->second.seconds * 1e6;
    state.counters[std::string(kind) + "Allocations"] = static_cast<double>(it->second.allocations);
  }
  state.counters["worldSwapTotalMicros"] = swapTotal * 1e6;
  state.counters["worldSwapFrames"] = swapFrames;
  if (!errors.empty()) state.SkipWithError(("the rides logged: " + errors.front()).c_str());
}
BENCHMARK(BM_TransitionFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
