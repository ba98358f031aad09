#pragma once
// The two clocks. Game time advances by the frame's real step times the time scale; real time
// ignores the scale. Physics ticks run at a fixed step of game time.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  double time = 0;
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 50.0f;
  double fixedTime = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;
  bool inPhysics = false;
};
}  // namespace detail

class Time {
 public:
  /// Game time in seconds since start, scaled.
  static double time() { return s_.time; }
  static float deltaTime() { return s_.deltaTime; }
  /// Real time in seconds since start.
  static double unscaledTime() { return s_.unscaledTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static double realtimeSinceStartup() { return s_.unscaledTime; }
  static float timeScale() { return s_.timeScale; }
  /// Negative values are taken as 0.
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  /// Seconds per physics tick (default 1/50).
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void SetFixedDeltaTime(float seconds);
  static double fixedTime() { return s_.fixedTime; }
  /// Largest game step one frame may take, so that a stall cannot run hundreds of physics ticks.
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }
  static std::uint64_t frameCount() { return s_.frameCount; }
  /// True while physics ticks run (deltaTime then reads the fixed step).
  static bool inPhysicsTick() { return s_.inPhysics; }

 private:
  friend class Runtime;
  using State = detail::TimeState;

  static inline State s_{};
};

}  // namespace engine
