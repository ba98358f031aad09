// One simulation frame of play in the loaded "Neon City" with 8 opponents racing the rider: the scene's
// frame ticks, one physics tick (the step is set to the frame, 1/60 s) with the crowd step, routines and
// tweens, timed as this thread's CPU time, with the coin bar opening and closing every two seconds and
// the riders' name plates placed at the late ticks. No rendering; the play camera as the main scene has
// it (the brain's tick, its collision casts), so the riders out of its sight are not posed. The rider
// holds the stick forward and is put back at the next stage when he dies, falls or has ridden six
// seconds; the bots run the whole world (test mode), so they keep
// jumping links, resting and throwing runs.
//
// Beside it, in the same run: the raw cost, Bullet's stepSimulation alone on a copy of the world plus
// Detour's dtCrowd::update alone on the same crowd. The copy (engine::BareWorld) is brought to where the
// frame left the world before each of its steps and is given the same kinematic bodies' and moved
// scenery's poses as the frame gave them, as a bare application would, so Bullet's work for what moves
// (kinematic velocities, box updates, new pairs) counts as the library's. Counters: bots present, riders
// and posedRiders (per frame: riders, and those the camera may see, whose bones were posed), bulletMicros and
// crowdMicros (the raw cost per frame), ratio (frame ÷ raw), allocationsPerFrame (heap allocations per timed
// frame; a warm frame that allocates fails the run), the same without the frames a bot joined in. /0 is the
// same ride without opponents: the difference is what the bots cost.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/bare_world.h"
#include "engine/physics/physics_world.h"
#include "game/bot/skater_bot_manager.h"
#include "game/character/character_pose_b.h"
#include "game/datas/data_manager_s.h"
#include "game/datas/stage/list_world_data.h"
#include "game/gui/currency_gui_s.h"
#include "game/gui/play_gui_s.h"
#include "game/input/control_position_joy_stick.h"
#include "game/player/player_s.h"
#include "game/stage/check_point_s.h"
#include "kodo/audio/audio_manager.h"
#include "kodo/gui/gui_controller.h"
#include "npbot/area/parkour_area_manager.h"
#include "npbot/bot/parkour_bot.h"
#include "npbot/manager/parkour_bot_manager.h"
#include "play_scene.h"

namespace {

using bench_scene::kFrame;
using bench_scene::ThreadSeconds;
using engine::SceneObject;
constexpr int kRideFrames = 360;

class ForwardStick : public engine::Component {
 public:
  void FrameTick() override { ControlPositionJoyStick::OnChangeMoveInput.Invoke({0, 1}); }
};

// A screen opening and closing inside frames of the ride: the coin bar, shown for two seconds of every
// four.
class CoinBarBlink : public engine::Component {
 public:
  int frame = 0;
  void FrameTick() override {
    auto* screens = KodoExtension::GUI::GUIController::Ins();
    if (frame % 240 == 0) screens->Open<CurrencyGUIS>();
    if (frame % 240 == 120) screens->Close<CurrencyGUIS>();
    ++frame;
  }
};

struct BotScene : bench_scene::PlayScene {
  NPBot::ParkourBotManager* bots = nullptr;

  explicit BotScene(int botCount) {
    engine::Time::SetFixedDeltaTime(kFrame);
    SceneObject::Create("Stick")->AddComponent<ForwardStick>();
    SceneObject::Create("Coin bar")->AddComponent<CoinBarBlink>();
    SceneObject::Create("Audio")->AddComponent<KodoExtension::Audio::AudioManager>()->preparedPlayers = 32;
    SceneObject* holder = SceneObject::Create("Bots");
    holder->AddComponent<NPBot::ParkourAreaManager>();
    bots = holder->AddComponent<NPBot::ParkourBotManager>();
    bots->nameDatas = engine::AssetRef<NPBot::NameDatas>("Datas/Bots/NameDatas");
    bots->botTemplate = engine::AssetRef<NPBot::ParkourBot>("Prefabs/Bots/SkaterBot");
    bots->minBotNum = botCount;
    bots->maxBotNum = botCount;
    bots->startConfigs = {{0, 6, 0}};
    bots->test = true;
    bots->testFull = true;
    holder->AddComponent<SkaterBotManager>();
    // The name plates over the riders, as the main scene has them.
    if (const SceneObject* plates = rt->resources().LoadTemplate("GUI/NamePlatesGUI"))
      engine::Instantiate(*plates);
    bench_scene::CameraRig camera(*this);
    Frame();  // first-frame hooks: the binding subscribes before the world loads
    StartStages();
    Settle();
  }
};

void BM_BotsFrame(benchmark::State& state) {
  const int botCount = static_cast<int>(state.range(0));
  BotScene scene(botCount);
  PlayerS* player = scene.player;
  engine::NavigationWorld& nav = engine::NavigationWorld::Of(*scene.rt);
  if (!scene.stages->currentWorld() || !player || !nav.crowd() || !scene.errors.empty()) {
    state.SkipWithError(scene.errors.empty() ? "the world or its navigation did not load"
                                             : scene.errors.front().c_str());
    return;
  }
  bench_scene::StageCycler ride{scene, scene.stages->CheckPoints()};
  ride.UnlockAll();
  player->Active();
  ride.PlaceAtNext();
  // Bots join one per frame; then long enough for every pool to hold what the race needs (each skin
  // and vehicle model a bot may wear), for paths and tweens.
  for (int i = 0; i < 12000; ++i) {
    scene.rt->Frame(kFrame);
    if (!player->IsAlive() || ++ride.ridden >= kRideFrames) ride.PlaceAtNext();
  }
  if (static_cast<int>(scene.bots->createdBots().size()) < botCount) {
    state.SkipWithError("fewer bots joined than asked for");
    return;
  }
  scene.errors.clear();

  // Frames in which a bot joins dress it (skin and vehicle models from their pools, new ones while the
  // pools are still filling); counted apart from the others.
  int joins = 0;
  const int joinSink = engine::Log::AddSink([&joins](engine::LogLevel, std::string_view line) {
    if (line.find("bot joined:") != std::string_view::npos) ++joins;
  });
  long quietAllocations = 0;
  double quietFrames = 0;
  engine::BareWorld bare(engine::PhysicsWorld::Of(*scene.rt));
  dtCrowd* crowd = nav.crowd();
  double bulletRaw = 0, crowdRaw = 0, presentBots = 0, frames = 0, riders = 0, posed = 0;
  std::vector<CharacterPoseB*> poses;
  poses.reserve(64);
  long allocations = 0;
  for (auto _ : state) {
    const int joinsBefore = joins;
    long made = 0;
    double t0 = 0, t1 = 0;
    {
      bench_support::WarmFrame warm;
      t0 = ThreadSeconds();
      scene.rt->Frame(kFrame);
      t1 = ThreadSeconds();
      made = warm.Made();
    }
    allocations += made;
    if (joins == joinsBefore) {
      quietAllocations += made;
      quietFrames += 1;
    }
    state.SetIterationTime(t1 - t0);
    // The raw libraries on the same bodies and agents, outside the frame's timing.
    bare.Mirror();
    const double r0 = ThreadSeconds();
    bare.Step(kFrame);
    const double r1 = ThreadSeconds();
    crowd->update(kFrame, nullptr);
    bulletRaw += r1 - r0;
    crowdRaw += ThreadSeconds() - r1;
    frames += t1 - t0;
    presentBots += static_cast<double>(scene.bots->createdBots().size());
    poses.clear();
    player->sceneObject().GetComponentsInChildren(poses);
    for (const engine::Ref<NPBot::ParkourBot>& bot : scene.bots->createdBots()) {
      if (bot) bot->sceneObject().GetComponentsInChildren(poses);
    }
    riders += static_cast<double>(poses.size());
    for (const CharacterPoseB* pose : poses) posed += pose->posed() ? 1 : 0;
    if (!player->IsAlive() || ++ride.ridden >= kRideFrames) ride.PlaceAtNext();
  }
  engine::Log::RemoveSink(joinSink);
  const double n = static_cast<double>(state.iterations());
  state.counters["allocationsPerFrameWithoutJoin"] =
      quietFrames > 0 ? static_cast<double>(quietAllocations) / quietFrames : 0;
  state.counters["bots"] = presentBots / n;
  state.counters["bulletMicros"] = bulletRaw / n * 1e6;
  state.counters["crowdMicros"] = crowdRaw / n * 1e6;
  state.counters["riders"] = riders / n;
  state.counters["posedRiders"] = posed / n;
  state.counters["ratio"] = frames / (bulletRaw + crowdRaw);
  if (!scene.errors.empty()) {
    state.SkipWithError(("the ride logged: " + scene.errors.front()).c_str());
    return;
  }
  bench_support::ReportAllocations(state, allocations, n);
}

BENCHMARK(BM_BotsFrame)->Arg(0)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
