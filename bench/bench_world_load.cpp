// Loading "Neon City" (template, baked scenery, six stage dynamic parts) through the stage manager's
// own start-up load, in a play scene of the progress store, gameplay, authored player, theme, boosters
// and cameras. The runtime is driven at 60 frames per second of real time and only the work of the
// load's frames is timed (from the frame that raises OnLoadWorldStart to the one that raises
// OnLoadWorldComplete), so the load's real-time pauses cost nothing but the idle frames they span.
// A frame counts as this thread's CPU time (other processes' share of the core left out), plus the
// wall time it waited for the worker's file read and parse (readsMs), so the figure holds on one core.
//   BM_WorldLoadCold:  a fresh runtime, every file read and parsed.
//   BM_WorldLoadWarm:  the world's templates already cached, as on a second visit.
//   BM_WorldSwapWarm:  from "Canyon Run" into a cached "Neon City" (a world gate): the old world is
//                      destroyed first.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/memory_settings_store.h"
#include "game/booster/booster_manager_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/level/triggers/trap_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/world_manager_s.h"
#include "game/theme/theme_manager.h"
#include "kodo/animation/material_offset_anim.h"
#include "play_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU seconds of this thread: the frame's work, not the time other processes took the core.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
using bench_scene::kFrame;
using bench_scene::PlayScene;
constexpr const char* kWorld = "Neon City";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Outside the timing: the world's templates parsed into the cache, as after a first visit.
void Preload(PlayScene& scene, const std::string& world, int stageCount) {
  engine::Resources& res = scene.rt->resources();
  res.LoadTemplate("Worlds/" + world);
  res.LoadTemplate("Baked World/" + world + " Baked");
  for (int i = 1; i <= stageCount; ++i)
    res.LoadTemplate("Stage Dynamic/" + world + " " + std::to_string(i) + " Dynamic");
}

struct LoadFigures {
  double workMs = 0, readsMs = 0, worstFrameMs = 0;
  int frames = 0;
  bool finished = false;
};

// Runs frames until the load that `begin` sets off has finished, timing the frames it spans.
template <class Begin>
LoadFigures TimeLoad(PlayScene& scene, Begin begin) {
  LoadFigures f;
  bool started = false, complete = false;
  auto onStart = StageManagerS::OnLoadWorldStart.Subscribe([&] { started = true; });
  auto onComplete = StageManagerS::OnLoadWorldComplete.Subscribe([&](WorldDataS*) { complete = true; });
  begin();
  for (int i = 0; i < 2000 && !complete; ++i) {
    // Waiting for the worker's read and parse is wall time; the frame is this thread's work.
    const auto r0 = Clock::now();
    scene.rt->resources().FinishReadsInFlight();
    const double reads = Ms(Clock::now() - r0);
    const double c0 = ThreadSeconds();
    scene.rt->Frame(kFrame);
    const double frame = (ThreadSeconds() - c0) * 1000;
    if (!started) continue;
    f.workMs += reads + frame;
    f.readsMs += reads;
    f.worstFrameMs = std::max(f.worstFrameMs, reads + frame);
    ++f.frames;
  }
  StageManagerS::OnLoadWorldStart.Unsubscribe(onStart);
  StageManagerS::OnLoadWorldComplete.Unsubscribe(onComplete);
  f.finished = complete;
  return f;
}

/// The loaded world really is the one asked for, with every stage's dynamic part in place.
std::string CheckLoaded(const PlayScene& scene) {
  if (!scene.errors.empty()) return "the load logged: " + scene.errors.front();
  const WorldManagerS* world = scene.stages ? scene.stages->currentWorld() : nullptr;
  if (!world || !world->world || world->world->Name != kWorld) return "Neon City is not the loaded world";
  if (world->stages.size() != 6) return "Neon City has " + std::to_string(world->stages.size()) + " stages";
  for (const auto& stage : world->stages) {
    if (!stage || !stage->DynamicMap()) return "a stage's dynamic part is missing";
  }
  return {};
}

enum class Mode { Cold, Warm, Swap };

void WorldLoad(benchmark::State& state, Mode mode) {
  LoadFigures total;
  for (auto _ : state) {
    PlayScene scene;
    if (!scene.data->IsLoaded()) {
      state.SkipWithError("the catalogues did not load");
      return;
    }
    if (mode != Mode::Cold) Preload(scene, kWorld, 6);
    LoadFigures f;
    if (mode == Mode::Swap) {
      scene.StartStages();
      scene.Settle();
      scene.stages->Go("canyon_run_1");
      scene.Settle();
      f = TimeLoad(scene, [&] { scene.stages->Go("neon_city_1"); });
    } else {
      // The stage manager's own start: it loads the world of the last unlocked stage.
      f = TimeLoad(scene, [&] { scene.StartStages(); });
    }
    const std::string problem = f.finished ? CheckLoaded(scene) : "the load did not finish";
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    state.SetIterationTime(f.workMs / 1000);
    total.readsMs += f.readsMs;
    total.worstFrameMs = std::max(total.worstFrameMs, f.worstFrameMs);
    total.frames += f.frames;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frames"] = total.frames / n;
  state.counters["readsMs"] = total.readsMs / n;
  state.counters["worstFrameMs"] = total.worstFrameMs;
}

void BM_WorldLoadCold(benchmark::State& state) { WorldLoad(state, Mode::Cold); }
void BM_WorldLoadWarm(benchmark::State& state) { WorldLoad(state, Mode::Warm); }
void BM_WorldSwapWarm(benchmark::State& state) { WorldLoad(state, Mode::Swap); }

BENCHMARK(BM_WorldLoadCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorldLoadWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorldSwapWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
