/*
 * Hosts one scene with its clocks, routines and services, and drives them frame by frame. Run
 * repeats Frame until a limit or a quit request ends the loop. Both make this runtime current for
 * their duration and then put back the one before, so a runtime can run inside another's frame.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/input/input_devices.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// The outer runtime is saved before the body replaces it. The destructor puts it back, which suits
// runtimes that end in the reverse order of their making.
Runtime::Runtime()
    : previous_(current_), scene_(std::make_unique<Scene>()), resources_(std::make_unique<Resources>()) {
  current_ = this;
}

Runtime::~Runtime() {
  // Objects are torn down while this runtime is still current: their hooks may reach it, and they
  // leave the worlds and the renderer as they go.
  scene_->Clear();
  scene_.reset();
  resources_.reset();
  // The callbacks go before the worlds and managers that hook into the ticks through them.
  physicsServices_.clear();
  frameServices_.clear();
  renderer_.reset();
  navigation_.reset();
  physics_.reset();
  tweens_.reset();
  current_ = previous_;
}

detail::InputDevices& Runtime::inputDevices() {
  if (!input_) input_ = std::make_unique<detail::InputDevices>();
  return *input_;
}

RenderSettingsValues& Runtime::renderSettings() {
  if (!renderSettings_) renderSettings_ = std::make_unique<RenderSettingsValues>();
  return *renderSettings_;
}

// Both lists draw on one counter, so an id is unique across them and RemoveService needs no word
// on which list holds it.
int Runtime::AddPhysicsService(Service fn) {
  physicsServices_.push_back({nextServiceId_, std::move(fn)});
  return nextServiceId_++;
}

int Runtime::AddFrameService(Service fn) {
  frameServices_.push_back({nextServiceId_, std::move(fn)});
  return nextServiceId_++;
}

void Runtime::RemoveService(int id) {
  auto drop = [id](const ServiceEntry& e) { return e.id == id; };
  std::erase_if(physicsServices_, drop);
  std::erase_if(frameServices_, drop);
}

void Runtime::RunServices(std::vector<ServiceEntry>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i].fn();
}

namespace {

// Makes a runtime current for a scope and puts back the one before.
class CurrentFor {
 public:
  CurrentFor(Runtime*& current, Runtime* runtime) : current_(current), outside_(current) {
    current = runtime;
  }
  // Runs on every way out of the scope, also when a hook throws.
  ~CurrentFor() { current_ = outside_; }
  CurrentFor(const CurrentFor&) = delete;
  CurrentFor& operator=(const CurrentFor&) = delete;

 private:
  Runtime*& current_;
  Runtime* const outside_;
};

}  // namespace

void Runtime::Frame(float realDelta) {
  const CurrentFor scope(current_, this);
  detail::TimeState& t = time_;
  // A negative step counts as zero, so the clocks cannot run backwards.
  realDelta = std::max(0.0f, realDelta);
  t.unscaledDeltaTime = realDelta;
  t.unscaledTime += realDelta;
  // The cap applies after scaling. With the default values, a 2 s stall adds 2 s to the unscaled
  // clock but only 1/3 s of game time, which also limits the physics ticks that follow.
  const float gameDelta = std::min(realDelta * t.timeScale, t.maximumDeltaTime);
  t.deltaTime = gameDelta;
  t.time += gameDelta;
  // Advances before any hook runs, so routines started in this frame carry the same number that
  // Update receives below.
  ++t.frameCount;

  mainThread_.Drain();
  scene_->RunPendingStarts();

  physicsAccumulator_ += gameDelta;
  t.inPhysics = true;
  // Code that reads deltaTime during a physics tick gets the fixed step; the frame's own step
  // returns after the loop.
  t.deltaTime = t.fixedDeltaTime;
  // The remainder carries over. With steps of 1/60 s and ticks of 0.02 s, the first frame runs no
  // tick, and the second reaches 0.0333, runs one and keeps 0.0133.
  while (physicsAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
    physicsAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    scene_->PhysicsTick();
    RunServices(physicsServices_);
  }
  t.inPhysics = false;
  t.deltaTime = gameDelta;

  scene_->FrameTick();
  routines_.Update(t.time, t.unscaledTime, t.frameCount);
  RunServices(frameServices_);
  AudioSystem::Update();
  scene_->LateTick();
  scene_->FlushDestroyed();
}

std::uint64_t Runtime::Run(const LoopOptions& options) {
  const CurrentFor scope(current_, this);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  std::uint64_t frames = 0;
  // Quit is checked between frames, so a request made during a frame lets that frame finish.
  while (!quit_.load()) {
    if (options.frames && frames >= options.frames) break;
    float step = options.fixedFrameStep;
    if (options.realtime) {
      const int fps = run_.targetFrameRate;
      // A rate of zero or below means no pacing; the step is then simply the time since the last
      // frame.
      if (fps > 0) {
        const auto next =
            last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
      }
      const auto now = Clock::now();
      // Measured after the sleep, so a late wake-up is part of the step.
      step = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (options.deterministicLoads && !options.realtime) resources_->FinishReadsInFlight();
    if (options.beforeFrame) options.beforeFrame();
    Frame(step);
    ++frames;
    if (options.seconds > 0) {
      const double elapsed =
          options.realtime ? std::chrono::duration<double>(Clock::now() - start).count() : time_.unscaledTime;
      // The slack keeps a sum of steps that lands just short of the limit from costing an extra
      // frame.
      if (elapsed + 1e-9 >= options.seconds) break;
    }
  }
  return frames;
}

}  // namespace engine
