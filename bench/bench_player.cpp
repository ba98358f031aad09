// The rider's own work per frame on a 500-collider course: his frame tick, the stick delivery and
// his physics tick (ground cast, front ray, slope rays, velocity). The world steps between
// iterations, outside the timing, so the rider really moves over the course. allocationsPerFrame counts
// the rider's work and the frame around it (a warm frame that allocates fails the run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "allocation_count.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/store/memory_settings_store.h"
#include "game/input/control_position_joy_stick.h"
#include "game/input/input_manager_s.h"
#include "game/install.h"
#include "game/player/human_rider_controller.h"
#include "game/player/player_s.h"

namespace {

constexpr float kStep = 1.0f / 64.0f;

struct RiderCourse {
  engine::MemorySettingsStore store;
  engine::Runtime rt;
  PlayerS* player = nullptr;

  RiderCourse() {
    Game::Install();
    engine::SettingsStore::SetCurrent(&store);
    engine::Time::SetFixedDeltaTime(kStep);
    // 450 floor tiles (4 m, slightly uneven) and 50 low ramps scattered over them.
    for (int i = 0; i < 450; ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("tile");
      o->SetLayer(8);
      o->transform().SetPosition({static_cast<float>(i % 30) * 4.0f - 60,
                                  -0.5f + static_cast<float>(i % 3) * 0.02f,
                                  static_cast<float>(i / 30) * 4.0f - 30});
      o->AddComponent<engine::BoxCollider>()->size = {4, 1, 4};
    }
    for (int i = 0; i < 50; ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("ramp");
      o->SetLayer(8);
      o->transform().SetPositionAndRotation(
          {static_cast<float>(i % 10) * 12.0f - 54, 0.2f, static_cast<float>(i / 10) * 12.0f - 24},
          engine::Quaternion::Euler(-12, static_cast<float>(i * 37 % 360), 0));
      o->AddComponent<engine::BoxCollider>()->size = {3, 0.5f, 5};
    }
    engine::SceneObject::Create("InputManager")->AddComponent<InputManagerS>();
    engine::SceneObject* camera = engine::SceneObject::Create("Camera");
    player = engine::Instantiate(*engine::Resources::Get().LoadTemplate("Prefabs/Player"))
                 ->GetComponent<PlayerS>();
    player->GetComponent<HumanRiderController>()->camera = &camera->transform();
    rt.Frame(kStep);
    player->Active();
    // The benchmark drives the player's hooks itself.
    player->SetEnabled(false);
  }
  ~RiderCourse() { engine::SettingsStore::SetCurrent(nullptr); }
};

void BM_PlayerFrameAndPhysicsTick(benchmark::State& state) {
  engine::Log::SetStderr(false);
  RiderCourse course;
  PlayerS& p = *course.player;
  p.SetPosition({0, 0.05f, 0}, engine::Quaternion::Identity());
  int frame = 0;
  // A slow circle, back to the middle now and then; returns the rider's own seconds.
  auto ride = [&] {
    const float a = static_cast<float>(frame) * 0.01f;
    const engine::Vector2 stick{std::sin(a), std::cos(a)};
    if (++frame % 600 == 0) p.SetPosition({0, 0.05f, 0}, engine::Quaternion::Identity());
    const auto start = std::chrono::steady_clock::now();
    ControlPositionJoyStick::OnChangeMoveInput.Invoke(stick);
    p.FrameTick();
    p.PhysicsTick();
    const auto end = std::chrono::steady_clock::now();
    course.rt.Frame(kStep);
    return std::chrono::duration<double>(end - start).count();
  };
  // Warm: the first landing resolves the sound configuration, lists and pools grow.
  for (int i = 0; i < 600; ++i) ride();
  long allocations = 0;
  for (auto _ : state) {
    bench_support::WarmFrame warm;
    state.SetIterationTime(ride());
    allocations += warm.Made();
  }
  bench_support::ReportAllocations(state, allocations, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayerFrameAndPhysicsTick)->UseManualTime();

}  // namespace
