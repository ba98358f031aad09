#pragma once
// The host: one scene, the clocks, routines, the main-thread queue and the frame loop, and the state
// the static facades read (Time, Keyboard, Mouse, Input, RenderSettings, Camera::main, Light::sun,
// Application's run state) with the worlds and managers made on first use (PhysicsWorld::Of,
// NavigationWorld::Of, TweenManager::Of, Renderer::Of). Each runtime has its own, so runtimes can live
// side by side; the facades reach Runtime::Current()'s. With no runtime they read as a new runtime
// would and what is written to them is dropped.
//
// The device's own facts stay process-wide: Screen, the app's identity and refresh rate, the haptics
// service, and the asset folder (the app sets them before its runtime exists).
//
// Order of one frame:
//   1. clocks advance (real step; game step = real step x time scale, capped)
//   2. work posted from other threads runs (asynchronous loads complete)
//   3. first-frame hooks of newly enabled components
//   4. physics ticks: zero or more fixed steps of game time, each followed by the physics services
//   5. frame ticks
//   6. routines resume
//   7. frame services (tweens, ...)
//   8. late ticks
//   9. deferred destruction
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime_state.h"
#include "engine/core/scene.h"

namespace engine {

class NavigationWorld;
class PhysicsWorld;
class Renderer;
class Resources;
class TweenManager;
struct RenderSettingsValues;
namespace detail {
struct InputDevices;
}  // namespace detail

struct LoopOptions {
  /// Stop after this many frames (0: no limit).
  std::uint64_t frames = 0;
  /// Stop after this many seconds of real time (0: no limit).
  double seconds = 0;
  /// Pace frames by the wall clock at the target frame rate instead of running flat out.
  bool realtime = false;
  /// Real seconds per frame when not paced by the wall clock.
  float fixedFrameStep = 1.0f / 60.0f;
  /// Fixed-step runs only: asynchronous file reads complete on the frame after their request, whatever
  /// the disk does, so a recorded input replays onto the same game.
  bool deterministicLoads = false;
  /// Runs before each frame, before its clocks advance (input replay delivers here).
  std::function<void()> beforeFrame;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime running a frame, else the innermost live one, or nullptr.
  static Runtime* Current() { return current_; }
  /// The runtime that was current when this one was made, or nullptr.
  Runtime* enclosing() const { return previous_; }

  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Resources& resources() { return *resources_; }

  // What the facades read and write.
  detail::TimeState& clocks() { return time_; }
  const detail::TimeState& clocks() const { return time_; }
  /// Made on first use, so that a runtime nobody types into or draws stays small.
  detail::InputDevices& inputDevices();
  RenderSettingsValues& renderSettings();
  detail::RunState& runState() { return run_; }
  const detail::RunState& runState() const { return run_; }
  EnabledComponents& enabledComponents() { return enabled_; }
  const EnabledComponents& enabledComponents() const { return enabled_; }

  /// Made on first use through their Of(runtime); nullptr until then.
  PhysicsWorld* physicsWorld() const { return physics_.get(); }
  NavigationWorld* navigationWorld() const { return navigation_.get(); }
  TweenManager* tweenManager() const { return tweens_.get(); }
  Renderer* renderer() const { return renderer_.get(); }

  /// One frame with a real-time step of `realDelta` seconds; this runtime is current while it runs.
  void Frame(float realDelta);
  /// Runs frames until the options or RequestQuit stop it. Returns the number of frames run.
  std::uint64_t Run(const LoopOptions& options);
  /// Safe from any thread and from signal handlers.
  void RequestQuit() { quit_.store(true); }
  bool quitRequested() const { return quit_.load(); }

  using Service = std::function<void()>;
  /// Called after every physics tick (the physics world steps here).
  int AddPhysicsService(Service fn);
  /// Called once per frame after routines (tweens run here).
  int AddFrameService(Service fn);
  void RemoveService(int id);

 private:
  // Their Of(runtime) makes them here and hooks them into the ticks.
  friend class PhysicsWorld;
  friend class NavigationWorld;
  friend class TweenManager;
  friend class Renderer;

  struct ServiceEntry {
    int id;
    Service fn;
  };
  void RunServices(std::vector<ServiceEntry>& list);

  static inline Runtime* current_ = nullptr;
  Runtime* previous_ = nullptr;
  RoutineScheduler routines_;
  MainThreadQueue mainThread_;
  std::unique_ptr<Scene> scene_;
  // After the queue: its destructor joins the loader threads that post to the queue.
  std::unique_ptr<Resources> resources_;
  detail::TimeState time_;
  detail::RunState run_;
  EnabledComponents enabled_;
  std::unique_ptr<detail::InputDevices> input_;
  std::unique_ptr<RenderSettingsValues> renderSettings_;
  // Ended after the scene (their components leave them as they go), in the destructor's body.
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<NavigationWorld> navigation_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<ServiceEntry> physicsServices_, frameServices_;
  int nextServiceId_ = 1;
  double physicsAccumulator_ = 0;
  std::atomic<bool> quit_{false};
};

}  // namespace engine

// The clocks read the current runtime's members, so they come after it; code that holds a runtime
// reads them too.
#include "engine/core/time.h"
