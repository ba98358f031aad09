// The play screen's UI work in one frame: PlayGUIS and CurrencyGUIS opened through the screen
// controller from their templates, as the game opens them, with 8 opponents on the rank board, a join
// or leave notice every half second (about four showing at once), a coin picked up every quarter of a
// second (its icon flying into the coin bar) and a bot moving up a stage every second (the board
// re-sorts). Timed, as this thread's CPU time: the frame (ticks, routines, tweens, the canvases'
// layout) and the building of the screen's draw lists the renderer uploads.
//
// The opponents are real ParkourBots from the real manager on a small lane; once all eight have
// joined they are parked in place (deactivated), so the frame holds the UI's work and nothing of the
// bots' own: their cost is bench_bots_frame's. The assets are the game's, seen through a scratch root
// that adds the lane's bot template.
// Counters: uiMicros (frame + draw lists), drawListMicros, drawCalls (the screen list's draw commands:
// one GL draw each), vertices, rows (rows on the board), notices (showing, on average),
// allocationsPerFrame (a warm frame that allocates fails the run). Targets: uiMicros <= 300,
// drawCalls <= 30, allocationsPerFrame 0.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/ui_draw.h"
#include "game/datas/data_manager_s.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/play_gui_s.h"
#include "game/install.h"
#include "kodo/gui/gui_controller.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/manager/parkour_bot_manager.h"
#include "npbot/ui/connect_text.h"
#include "npbot/ui/rank_ui.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
constexpr float kFrame = 1.0f / 60;
constexpr int kBots = 8;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Probes with plain rays; its looks are its name alone.
class LaneBot : public NPBot::ParkourBot {
 public:
  bool CheckGround(engine::RaycastHit& hit, float) override {
    return engine::Physics::Raycast(transform().position() + Vector3{0, 1, 0}, Vector3::Down(), 2,
                                    engine::Physics::kAllLayers, hit);
  }
  bool CheckFront(engine::RaycastHit&) override { return false; }
  void OnConnected() override {}
  static void Reflect(engine::TypeBuilder<LaneBot>& t) { ParkourBot::Reflect(t); }
};

// The game's assets with one folder more: every top-level entry linked, the lane bot's template beside.
class HudAssets {
 public:
  HudAssets() : previous_(engine::Resources::root()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-hud-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(previous_, ec))
      std::filesystem::create_directory_symlink(entry.path(), dir_ + "/" + entry.path().filename().string(),
                                                ec);
    std::filesystem::create_directories(dir_ + "/BenchHud");
    std::ofstream(dir_ + "/BenchHud/LaneBot.json") << R"({
  "name": "LaneBot",
  "components": [
    { "type": "NavMeshAgent", "speed": 6, "acceleration": 40, "angularSpeed": 720, "radius": 0.4,
      "height": 1.8, "autoTraverseOffMeshLink": false },
    { "type": "AgentController", "baseAcceleration": 5, "baseAngularSpeed": 90, "maxBoostSpeed": 8,
      "timeBoostSpeed": 2, "baseJumpTime": 0.1, "minJumpTime": 0.4, "jumpForce": 1.5, "jumpLookSpeed": 8 },
    { "type": "LaneBot", "controller": ".", "checkDieDelay": { "timeDelayMin": 100, "timeDelayMax": 100 },
      "checkRestDelay": { "timeDelayMin": 100, "timeDelayMax": 100 }, "minTimeRest": 1, "maxTimeRest": 1,
      "HigherConfigs": [ { "MoveSpeed": 6 } ], "LowerConfigs": [ { "MoveSpeed": 6 } ],
      "maxDie": 3, "timeRevive": 1, "timeWaitDisconnect": 0.5 }
  ]
})";
    engine::Resources::SetRoot(dir_);
  }
  ~HudAssets() {
    engine::Resources::SetRoot(previous_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);  // removes the links, not what they point at
  }
  bool ok() const { return !dir_.empty(); }

 private:
  std::string previous_;
  std::string dir_;
};

struct HudScene {
  engine::MemorySettingsStore store;
  std::vector<std::string> errors;
  int sink = 0;
  std::unique_ptr<engine::Runtime> rt;
  NPBot::ParkourBotManager* bots = nullptr;
  std::shared_ptr<NPBot::ProfileData> player = std::make_shared<NPBot::ProfileData>("Ana", 1, true);

  HudScene(int w, int h) {
    Game::Install();
    engine::TypeRegistry::RegisterComponent<LaneBot>("LaneBot");
    engine::SettingsStore::SetCurrent(&store);
    engine::Log::SetStderr(false);
    sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    rt = std::make_unique<engine::Runtime>();
    engine::Random::InitState(3);
    engine::Screen::SetSize(w, h);
    auto* data = SceneObject::Create("DataManager")->AddComponent<DataManagerS>();
    for (int i = 0; i < 600 && !data->IsLoaded(); ++i) Frame();
    Lane(3);
    auto& screens = *KodoExtension::GUI::GUIController::Ins();
    if (!screens.Open<PlayGUIS>() || !screens.Open<CurrencyGUIS>())
      errors.emplace_back("a screen did not open");
    // The bots join, one a frame; then they are parked where they stand.
    for (int i = 0; i < 600 && static_cast<int>(bots->createdBots().size()) < kBots; ++i) Frame();
    bots->IsOn = false;
    for (const auto& bot : bots->createdBots())
      if (bot) bot->sceneObject().SetActive(false);
  }
  ~HudScene() {
    rt.reset();
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderr(true);
    engine::SettingsStore::SetCurrent(nullptr);
    engine::Screen::Reset();
  }
  HudScene(const HudScene&) = delete;
  HudScene& operator=(const HudScene&) = delete;

  void Frame() {
    rt->resources().FinishReadsInFlight();
    rt->Frame(kFrame);
  }

  // A straight lane of `stages` stages of 12 m along +z, one entry group each.
  void Lane(int stages) {
    SceneObject* road = SceneObject::Create("Lane");
    road->transform().SetPosition({0, -0.5f, 6.0f * static_cast<float>(stages)});
    road->AddComponent<engine::BoxCollider>()->size = {6, 1, 12.0f * static_cast<float>(stages) + 4};
    SceneObject::Create("Surface")->AddComponent<engine::NavMeshSurface>()->size = {400, 200, 400};
    engine::NavigationWorld::Of(*rt).Rebuild();
    SceneObject* holder = SceneObject::Create("Bots");
    auto* areas = holder->AddComponent<NPBot::ParkourAreaManager>();
    bots = holder->AddComponent<NPBot::ParkourBotManager>();
    bots->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/Bots/NameDatas");
    bots->botTemplate = engine::AssetRef<NPBot::ParkourBot>("BenchHud/LaneBot");
    bots->minBotNum = kBots;
    bots->maxBotNum = kBots;
    bots->startConfigs = {{0, stages, 0}};
    bots->Initialize(player);
    for (int i = 0; i < stages; ++i) {
      const float z = 12.0f * static_cast<float>(i);
      auto* area = SceneObject::Create("Stage")->AddComponent<NPBot::ParkourArea>();
      SceneObject* group = SceneObject::Create("Entry");
      auto* entry = group->AddComponent<NPBot::AreaPointGroup>();
      SceneObject* point = SceneObject::Create("Point", group);
      point->transform().SetPosition({0, 0, z + 1});
      entry->Points.emplace_back(&point->transform());
      area->FirstPointGroup = entry;
      areas->AddArea(area);
    }
    bots->IsOn = true;
  }

  /// What play does to the HUD on frame `f`: notices, coins and a bot moving up.
  void Play(int f) {
    const auto& present = bots->createdBots();
    NPBot::ParkourBot* bot = present[static_cast<std::size_t>(f / 30) % present.size()].Get();
    if (f % 30 == 0 && bot)
      NPBot::ParkourBotManager::OnConnectNotify.Invoke(bot->Profile.Name, (f / 30) % 2 == 0);
    if (f % 15 == 0) DataManagerS::GetCoin(1, 1);
    if (f % 60 == 0 && bot) bot->Profile.SetStage((bot->Profile.Stage() + 1) % 12);
  }
};

// Outside the timing: a walk of the scene.
int ShowingNotices(std::vector<NPBot::ConnectText*>& scratch) {
  scratch.clear();
  engine::FindObjectsOfType(scratch);
  return static_cast<int>(scratch.size());
}

void BM_PlayHudFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  HudAssets assets;
  if (!assets.ok()) {
    state.SkipWithError("no scratch asset folder");
    return;
  }
  HudScene scene(w, h);
  if (static_cast<int>(scene.bots->createdBots().size()) < kBots || !scene.errors.empty()) {
    state.SkipWithError(scene.errors.empty() ? "fewer bots joined than asked for"
                                             : scene.errors.front().c_str());
    return;
  }
  engine::ui::DrawList list;
  // Warm: every pool (notices, coin icons) at the size the pace needs, every name's glyphs rasterised
  // in every row, lists grown.
  int f = 0;
  for (; f < 6000; ++f) {
    scene.Play(f);
    scene.Frame();
    engine::ui::BuildScreenDrawList(w, h, list);
  }
  std::vector<NPBot::ConnectText*> showing;
  showing.reserve(64);
  const NPBot::RankUI* board = engine::FindObjectOfType<NPBot::RankUI>();
  long allocations = 0;
  double ui = 0, draw = 0, commands = 0, vertices = 0, notices = 0, rows = 0;
  for (auto _ : state) {
    scene.Play(f++);
    long made = 0;
    double t0 = 0, t1 = 0, t2 = 0;
    {
      bench_support::WarmFrame warm;
      t0 = ThreadSeconds();
      scene.rt->Frame(kFrame);
      t1 = ThreadSeconds();
      engine::ui::BuildScreenDrawList(w, h, list);
      t2 = ThreadSeconds();
      made = warm.Made();
    }
    allocations += made;
    state.SetIterationTime(t2 - t0);
    ui += t2 - t0;
    draw += t2 - t1;
    commands += static_cast<double>(list.commands.size());
    vertices += static_cast<double>(list.vertices.size());
    if (f % 30 == 0) {
      notices += ShowingNotices(showing);
      rows += 1;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["uiMicros"] = ui / n * 1e6;
  state.counters["drawListMicros"] = draw / n * 1e6;
  state.counters["drawCalls"] = commands / n;
  state.counters["vertices"] = vertices / n;
  state.counters["notices"] = rows > 0 ? notices / rows : 0;
  state.counters["boardRows"] =
      board && board->rankItems ? static_cast<double>(board->rankItems->UsingItems().size()) : 0;
  if (!scene.errors.empty()) {
    state.SkipWithError(("the HUD logged: " + scene.errors.front()).c_str());
    return;
  }
  bench_support::ReportAllocations(state, allocations, n);
}
BENCHMARK(BM_PlayHudFrame)
    ->Args({720, 1280})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
