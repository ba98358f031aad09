#pragma once
// The two clocks. Game time advances by the frame's real step times the time scale; real time
// ignores the scale. Physics ticks run at a fixed step of game time. They are the current runtime's:
// a new runtime starts at 0 with the default steps; with no runtime they read so and setting them does
// nothing.
#include <cstdint>

#include "engine/core/runtime.h"

namespace engine {

class Time {
 public:
  /// Game time in seconds since start, scaled.
  static double time() { return Clocks().time; }
  static float deltaTime() { return Clocks().deltaTime; }
  /// Real time in seconds since start.
  static double unscaledTime() { return Clocks().unscaledTime; }
  static float unscaledDeltaTime() { return Clocks().unscaledDeltaTime; }
  static double realtimeSinceStartup() { return Clocks().unscaledTime; }
  static float timeScale() { return Clocks().timeScale; }
  /// Negative values are taken as 0.
  static void SetTimeScale(float scale) {
    if (Runtime* r = Runtime::Current()) r->clocks().timeScale = scale < 0 ? 0 : scale;
  }
  /// Seconds per physics tick (default 1/50).
  static float fixedDeltaTime() { return Clocks().fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds);
  static double fixedTime() { return Clocks().fixedTime; }
  /// Largest game step one frame may take, so that a stall cannot run hundreds of physics ticks.
  static float maximumDeltaTime() { return Clocks().maximumDeltaTime; }
  static std::uint64_t frameCount() { return Clocks().frameCount; }
  /// True while physics ticks run (deltaTime then reads the fixed step).
  static bool inPhysicsTick() { return Clocks().inPhysics; }

 private:
  static constexpr detail::TimeState kNoRuntime{};
  static const detail::TimeState& Clocks() {
    const Runtime* r = Runtime::Current();
    return r ? r->clocks() : kNoRuntime;
  }
};

}  // namespace engine
