// The play camera over the loaded world: the rig as the main scene authors it (the pivot on the
// player, two virtual cameras with collision, the brain on the main camera), the rider holding the
// stick forward and put back at the next stage when he dies, falls or has ridden six seconds. No
// opponents, no rendering, no screens.
//
// Timed as this thread's CPU time: the whole frame, and apart from it the brain's late tick (the live
// virtual camera's update with its collision cast), which the benchmark runs itself right after the
// frame, where it would have come last. Counters: cameraMicros (the brain's tick), castsPerFrame (sphere
// casts the camera made), obstructedShare (frames with something between rider and camera),
// allocationsPerFrame.
//
// /1 rides; /0 is the rider standing at a stage start (nothing steers him), where the camera settles and
// nothing it could meet moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_count.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_collider.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/camera/camera_rotator_s.h"
#include "game/camera/virtual_camera_controller_s.h"
#include "game/input/control_position_joy_stick.h"
#include "game/player/human_rider_controller.h"
#include "game/player/player_s.h"
#include "play_scene.h"

namespace {

using bench_scene::kFrame;
using bench_scene::ThreadSeconds;
using engine::SceneObject;
constexpr int kRideFrames = 360;

class ForwardStick : public engine::Component {
 public:
  bool steer = true;
  void FrameTick() override {
    if (steer) ControlPositionJoyStick::OnChangeMoveInput.Invoke({0, 1});
  }
};

struct CameraScene : bench_scene::PlayScene {
  ForwardStick* stick = nullptr;
  engine::CameraBrain* brain = nullptr;
  std::vector<engine::CameraCollider*> colliders;

  CameraScene() {
    engine::Time::SetFixedDeltaTime(kFrame);
    stick = SceneObject::Create("Stick")->AddComponent<ForwardStick>();

    bench_scene::CameraRig rig(*this);
    brain = rig.brain;
    colliders = rig.colliders;

    Frame();
    StartStages();
    Settle();
  }

  std::uint64_t Casts() const {
    std::uint64_t n = 0;
    for (const engine::CameraCollider* c : colliders) n += c->casts();
    return n;
  }
  bool Obstructed() const {
    for (const engine::CameraCollider* c : colliders) {
      if (c->isActiveAndEnabled() && c->obstructed()) return true;
    }
    return false;
  }
};

void BM_CameraFrame(benchmark::State& state) {
  const bool riding = state.range(0) != 0;
  CameraScene scene;
  PlayerS* player = scene.player;
  if (!scene.stages->currentWorld() || !player || !scene.errors.empty()) {
    state.SkipWithError(scene.errors.empty() ? "the world did not load" : scene.errors.front().c_str());
    return;
  }
  bench_scene::StageCycler ride{scene, scene.stages->CheckPoints()};
  ride.UnlockAll();
  player->Active();
  ride.PlaceAtNext();
  // The brain ticks from here on under the benchmark's hand, so its cost can be told apart.
  scene.brain->SetEnabled(false);
  const auto frame = [&scene] {
    scene.rt->Frame(kFrame);
    scene.brain->LateTick();
  };
  scene.stick->steer = riding;
  for (int i = 0; i < 1200; ++i) {
    frame();
    if (riding && (!player->IsAlive() || ++ride.ridden >= kRideFrames)) ride.PlaceAtNext();
  }
  scene.errors.clear();

  double frames = 0, camera = 0, obstructed = 0;
  long allocations = 0;
  const std::uint64_t castsBefore = scene.Casts();
  for (auto _ : state) {
    const long before = bench_support::Allocations();
    const double t0 = ThreadSeconds();
    scene.rt->Frame(kFrame);
    const double t1 = ThreadSeconds();
    scene.brain->LateTick();
    const double t2 = ThreadSeconds();
    allocations += bench_support::Allocations() - before;
    state.SetIterationTime(t2 - t0);
    frames += t2 - t0;
    camera += t2 - t1;
    if (scene.Obstructed()) obstructed += 1;
    if (riding && (!player->IsAlive() || ++ride.ridden >= kRideFrames)) ride.PlaceAtNext();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cameraMicros"] = camera / n * 1e6;
  state.counters["castsPerFrame"] = static_cast<double>(scene.Casts() - castsBefore) / n;
  state.counters["obstructedShare"] = obstructed / n;
  state.counters["allocationsPerFrame"] = static_cast<double>(allocations) / n;
  if (!scene.errors.empty()) state.SkipWithError(("the ride logged: " + scene.errors.front()).c_str());
}

BENCHMARK(BM_CameraFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
