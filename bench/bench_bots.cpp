// One simulation frame with N computer opponents running a straight lane of 40 stages (12 m each, three
// route groups per stage) on one navigation mesh: frame ticks (state machines, logic every 16th frame,
// controllers), the crowd step on the physics tick (step set to the frame), routines and tweens, timed as
// this thread's CPU time. Bots never rest or die; one that reaches the end is reconnected at the start
// outside the timing.
//   BM_BotFrame/N: N bots (1, 8, 24).
// Warm-up: each bot runs the lane once first. Counters: allocs/frame (heap allocations per timed frame
// once warm, over the frames in which no bot
// finished its run: 0 expected; a bot leaving starts a routine and logs a line), stagesPerSecond (how far
// the bots get, so a frame that stopped them shows).
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/install.h"
#include "kodo/pool/pool_objects.h"
#include "npbot/area/area_point_group.h"
#include "npbot/area/parkour_area.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/agent_controller.h"
#include "npbot/bot/parkour_bot.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStages = 40;
constexpr float kStageLength = 12.0f;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class BenchBot : public NPBot::ParkourBot {
 public:
  bool CheckGround(engine::RaycastHit& hit, float) override {
    return engine::Physics::Raycast(transform().position() + Vector3{0, 1, 0}, Vector3::Down(), 2,
                                    engine::Physics::kAllLayers, hit);
  }
  bool CheckFront(engine::RaycastHit& hit) override {
    return engine::Physics::Raycast(transform().position() + Vector3{0, 0.5f, 0}, transform().forward(), 0.6f,
                                    engine::Physics::kAllLayers, hit);
  }
  void OnConnected() override {}
  static void Reflect(engine::TypeBuilder<BenchBot>& t) { ParkourBot::Reflect(t); }
};

struct Lane {
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  std::unique_ptr<SceneObject> prototype;
  BenchBot* tmpl = nullptr;
  NPBot::ParkourAreaManager* areas = nullptr;
  std::vector<BenchBot*> bots;

  Lane() {
    Game::Install();
    engine::TypeRegistry::RegisterComponent<BenchBot>("BenchBot");
    engine::Time::SetFixedDeltaTime(kFrame);
    SceneObject* ground = SceneObject::Create("Lane");
    ground->transform().SetPosition({0, -0.5f, kStages * kStageLength / 2});
    ground->AddComponent<engine::BoxCollider>()->size = {8, 1, kStages * kStageLength + 8};
    SceneObject::Create("Surface")->AddComponent<engine::NavMeshSurface>()->size = {20, 10, 2000};
    engine::NavigationWorld::Of(*rt).Rebuild();
    areas = SceneObject::Create("Areas")->AddComponent<NPBot::ParkourAreaManager>();
    for (int i = 0; i < kStages; ++i) {
      const float z = kStageLength * static_cast<float>(i);
      auto* area = SceneObject::Create("Stage " + std::to_string(i))->AddComponent<NPBot::ParkourArea>();
      auto* entry = Group("entry", {{-1.5f, 0, z + 1}, {0, 0, z + 1}, {1.5f, 0, z + 1}});
      auto* middle = Group("middle", {{-1, 0, z + 6}, {1, 0, z + 6}});
      auto* last = Group("last", {{0, 0, z + 10}});
      entry->NextGroups.emplace_back(middle);
      middle->NextGroups.emplace_back(last);
      area->FirstPointGroup = entry;
      areas->AddArea(area);
    }
    prototype = SceneObject::CreatePrototype("BenchBot");
    auto* agent = prototype->AddComponent<engine::NavMeshAgent>();
    agent->autoTraverseOffMeshLink = false;
    agent->radius = 0.3f;
    auto* controller = prototype->AddComponent<NPBot::AgentController>();
    controller->baseAcceleration = 5;
    controller->baseAngularSpeed = 90;
    tmpl = prototype->AddComponent<BenchBot>();
    tmpl->controller = controller;
    tmpl->HigherConfigs = {{0, 0, 8}};
    tmpl->LowerConfigs = {{0, 0, 8}};
  }
  NPBot::AreaPointGroup* Group(const std::string& name, const std::vector<Vector3>& points) {
    auto* group = SceneObject::Create(name)->AddComponent<NPBot::AreaPointGroup>();
    for (Vector3 p : points) {
      SceneObject* o = SceneObject::Create("point", &group->sceneObject());
      o->transform().SetPosition(p);
      group->Points.emplace_back(&o->transform());
    }
    return group;
  }
  // Keeps `count` bots running; a bot past the end starts over.
  void Fill(std::size_t count) {
    for (BenchBot*& bot : bots) {
      if (bot->IsInPool()) {
        bot = KodoExtension::PoolObjects::Ins()->Spawn(tmpl);
        bot->Connect({0, kStages - 1}, false);
      }
    }
    while (bots.size() < count) {
      bots.push_back(KodoExtension::PoolObjects::Ins()->Spawn(tmpl));
      bots.back()->Connect({0, kStages - 1}, false);
    }
  }
  bool AllConnected() const {
    for (const BenchBot* bot : bots) {
      if (!bot->IsConnected) return false;
    }
    return true;
  }
  bool NeedsFill() const {
    for (const BenchBot* bot : bots) {
      if (bot->IsInPool()) return true;
    }
    return false;
  }
};

void BM_BotFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Lane lane;
  const auto count = static_cast<std::size_t>(state.range(0));
  lane.Fill(count);
  // Warm: every bot over the whole lane once, so each area's list of bots has grown to its size.
  std::vector<const BenchBot*> firstRun(lane.bots.begin(), lane.bots.end());
  for (int i = 0; i < 20000 && !firstRun.empty(); ++i) {
    lane.rt->Frame(kFrame);
    if (lane.NeedsFill()) {
      std::erase_if(firstRun, [](const BenchBot* bot) { return bot->IsInPool(); });
      lane.Fill(count);
    }
  }
  for (int i = 0; i < 600; ++i) {
    lane.rt->Frame(kFrame);
    if (lane.NeedsFill()) lane.Fill(count);
  }
  long allocations = 0;
  long steadyFrames = 0;
  long stagesBefore = 0;
  for (const BenchBot* bot : lane.bots) stagesBefore += bot->Profile.Stage();
  long stagesGained = 0;
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    const double t0 = ThreadSeconds();
    lane.rt->Frame(kFrame);
    state.SetIterationTime(ThreadSeconds() - t0);
    const long allocated = bench_support::Allocations() - before;
    if (lane.AllConnected()) {
      allocations += allocated;
      ++steadyFrames;
    }
    if (lane.NeedsFill()) {
      for (const BenchBot* bot : lane.bots) stagesGained += bot->Profile.Stage();
      lane.Fill(count);
      for (const BenchBot* bot : lane.bots) stagesGained -= bot->Profile.Stage();
    }
  }
  long stagesAfter = 0;
  for (const BenchBot* bot : lane.bots) stagesAfter += bot->Profile.Stage();
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["allocs/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max(steadyFrames, 1L));
  state.counters["stagesPerSecond"] =
      static_cast<double>(stagesAfter - stagesBefore + stagesGained) / (frames * kFrame);
  engine::Log::SetStderr(true);
}

}  // namespace

BENCHMARK(BM_BotFrame)->Arg(1)->Arg(8)->Arg(24)->UseManualTime()->Unit(benchmark::kMicrosecond);
