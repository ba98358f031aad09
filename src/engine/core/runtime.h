#pragma once
// The host: one scene, the clocks, routines, the main-thread queue and the frame loop.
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
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Resources;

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

  /// The innermost live runtime, or nullptr.
  static Runtime* Current() { return current_; }

  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Resources& resources() { return *resources_; }

  /// One frame with a real-time step of `realDelta` seconds.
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
  std::vector<ServiceEntry> physicsServices_, frameServices_;
  int nextServiceId_ = 1;
  double physicsAccumulator_ = 0;
  std::atomic<bool> quit_{false};
};

}  // namespace engine
