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
#include "game/datas/stage/list_world_data.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/level/triggers/trap_s.h"
#include "game/managers/data_manager_s.h"
#include "game/managers/gameplay_manager_s.h"
#include "game/player/player_s.h"
#include "game/stage/stage_manager_s.h"
#include "game/stage/world_manager_s.h"
#include "game/theme/theme_manager.h"
#include "kodo/animation/material_offset_anim.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU seconds of this thread: the frame's work, not the time other processes took the core.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kWorld = "Neon City";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The managers and the world floor of the game scene, without screens, services or opponents.
struct PlayScene {
  engine::MemorySettingsStore store;
  std::vector<std::string> errors;
  int sink = 0;
  std::unique_ptr<engine::Runtime> rt;
  DataManagerS* data = nullptr;
  PlayerS* player = nullptr;
  StageManagerS* stages = nullptr;

  PlayScene() {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    rt = std::make_unique<engine::Runtime>();
    engine::SceneObject::Create("InputManager")->AddComponent<InputManagerS>();
    data = engine::SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    engine::SceneObject* gameplayObject = engine::SceneObject::Create("Gameplay");
    if (const engine::SceneObject* prefab = rt->resources().LoadTemplate("Prefabs/Player"))
      player = engine::Instantiate(*prefab, gameplayObject)->GetComponent<PlayerS>();
    if (player) player->_mcamera = &camera->transform();
    auto* gameplay = gameplayObject->AddComponent<GameplayManagerS>();
    gameplay->player = player;
    gameplay->configs = engine::AssetRef<GameConfigsS>("Datas/Configs/GameConfigs");
    gameplay->shieldBooster = engine::AssetRef<BoosterS>("Datas/Boosters/shield");
    engine::SceneObject::Create("BoosterManager")->AddComponent<BoosterManagerS>();
    engine::SceneObject::Create("Cameras")->AddComponent<VirtualCameraControllerS>();

    engine::SceneObject* world = engine::SceneObject::Create("World");
    engine::SceneObject* ground = engine::SceneObject::Create("Ground", world);
    ground->SetLayer(8);
    ground->transform().SetPosition({0, -30, 600});
    ground->transform().SetLocalScale({3000, 1, 3000});
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::MeshFilter>()->primitive = engine::MeshPrimitive::Box;
    auto* groundLook = ground->AddComponent<engine::MeshRenderer>();
    auto* scroll = ground->AddComponent<KodoExtension::Animation::MaterialOffsetAnim>();
    engine::SceneObject* abyss = engine::SceneObject::Create("Abyss", world);
    abyss->transform().SetPosition({0, -26, 600});
    auto* fall = abyss->AddComponent<engine::BoxCollider>();
    fall->isTrigger = true;
    fall->size = {3000, 4, 3000};
    abyss->AddComponent<TrapS>();
    auto* themes = engine::SceneObject::Create("ThemeManager")->AddComponent<ThemeManager>();
    themes->groundRenderer = groundLook;
    themes->anim = scroll;
    themes->effectParent = &engine::SceneObject::Create("Effects", world)->transform();

    // The catalogues load before the stage manager exists, so no frame of theirs is counted.
    for (int i = 0; i < 600 && !data->IsLoaded(); ++i) Frame();
  }
  ~PlayScene() {
    rt.reset();
    engine::Log::RemoveSink(sink);
    engine::SettingsStore::SetCurrent(nullptr);
  }

  void Frame() {
    rt->resources().FinishReadsInFlight();
    rt->Frame(kFrame);
  }
  void Preload(const std::string& world, int stageCount) {
    engine::Resources& res = rt->resources();
    res.LoadTemplate("Worlds/" + world);
    res.LoadTemplate("Baked World/" + world + " Baked");
    for (int i = 1; i <= stageCount; ++i)
      res.LoadTemplate("Stage Dynamic/" + world + " " + std::to_string(i) + " Dynamic");
  }
  /// Runs frames while a load runs, at most `limit`.
  void Settle(int limit = 2000) {
    for (int i = 0; i < limit && (!stages || !stages->IsInitilized() || stages->IsLoadingWorld()); ++i)
      Frame();
  }
};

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
    if (mode != Mode::Cold) scene.Preload(kWorld, 6);
    LoadFigures f;
    if (mode == Mode::Swap) {
      scene.stages = engine::SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
      scene.Settle();
      scene.stages->Go("canyon_run_1");
      scene.Settle();
      f = TimeLoad(scene, [&] { scene.stages->Go("neon_city_1"); });
    } else {
      // The stage manager's own start: it loads the world of the last unlocked stage.
      f = TimeLoad(scene, [&] {
        scene.stages = engine::SceneObject::Create("StageManager")->AddComponent<StageManagerS>();
      });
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
